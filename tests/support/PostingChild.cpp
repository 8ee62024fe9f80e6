/*
 * Starts the running test program again as a child process, passing a folder and a name in two
 * environment variables that the child test reads back in order to post.
 */
#include "support/PostingChild.h"

#include "platform/FileNotificationCenter.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace plenko::test {

namespace {

const QString directoryVariable = QStringLiteral("PLENKO_TEST_NOTIFICATION_DIR");
const QString nameVariable = QStringLiteral("PLENKO_TEST_NOTIFICATION_NAME");

} // namespace

void PostingChild::postIfChild()
{
    // An ordinary run of the suite reaches the child test too; without the variable it must end
    // here, posting nothing.
    if (!qEnvironmentVariableIsSet(qPrintable(directoryVariable)))
        return;
    FileNotificationCenter center(qEnvironmentVariable(qPrintable(directoryVariable)));
    EXPECT_EQ(center.post(qEnvironmentVariable(qPrintable(nameVariable))), NotificationCenter::statusOk);
}

void PostingChild::start(const QString& childTest, const QString& directory, const QString& name)
{
    // Copied from the parent because setProcessEnvironment() replaces the child's environment
    // whole, headless and sandbox settings included.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(directoryVariable, directory);
    environment.insert(nameVariable, name);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + childTest});
}

} // namespace plenko::test
