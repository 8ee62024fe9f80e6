/*
 * Runs the built plenko program as a process of its own and judges it by its exit code, its
 * standard error and the files it leaves behind.
 */
#include "support/TempDir.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct PlenkoRun {
    int exitCode;
    QString standardError;
};

PlenkoRun runPlenko(const plenko::test::TempDir& dir, const QString& dataHome)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Home, data and configuration all point into the test's folder, so a run neither reads nor
    // changes the user's own files.
    environment.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(PLENKO_BINARY_DIR "/plenko"), {});
    // The program has to end by itself; a run longer than 30 seconds fails the test.
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError())};
}

TEST(StorageStartup, CreatesTheContainerAndAMigratedDatabase)
{
    plenko::test::TempDir dir;
    const PlenkoRun run = runPlenko(dir, dir.filePath(QStringLiteral("data")));
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_TRUE(
        QFileInfo::exists(dir.filePath(QStringLiteral("data/K4T7Q2WZ8N.group.io.fennimark.Plenko/Plenko.sqlite"))));
}

TEST(StorageStartup, AnUnreachableContainerIsReportedOnStandardError)
{
    plenko::test::TempDir dir;
    // A plain file stands where the data home should be, so no container folder can be made
    // beneath it.
    const QString blocker = dir.writeFile(QStringLiteral("data"), "not a folder");
    const PlenkoRun run = runPlenko(dir, blocker);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.standardError.startsWith(QStringLiteral("Could not use the App Group container at ") + blocker
        + QStringLiteral("/K4T7Q2WZ8N.group.io.fennimark.Plenko.\n")))
        << run.standardError.toStdString();
}

} // namespace
