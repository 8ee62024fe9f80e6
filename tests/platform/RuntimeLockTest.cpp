/*
 * Checks a lock that is a file in a private folder and is held for as long as its RuntimeLock
 * object lives. Taking creates what is missing, probing asks without holding, and a folder or file
 * that does not qualify gives State::unavailable.
 */
#include "platform/RuntimeLock.h"

#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>

namespace plenko {
namespace {

using State = RuntimeLock::State;
const QString name = QStringLiteral("once.lock");

class RuntimeLockTest : public ::testing::Test {
protected:
    test::TempDir temp;
    // Not created here, so the tests start with a missing folder. It must stay declared after
    // temp, which its initializer uses.
    QString directory = temp.filePath(QStringLiteral("runtime"));
};

TEST_F(RuntimeLockTest, OneHolderAtATimeAndAskingDoesNotTakeIt)
{
    EXPECT_EQ(RuntimeLock::probe(directory, name), State::free);
    // Held in an optional so that reset() can release it in the middle of the test.
    std::optional<RuntimeLock> first = RuntimeLock::tryTake(directory, name);
    ASSERT_EQ(first->state(), State::taken);

    // The holder is in this same process, so the lock also has to keep out a second object here,
    // not just other processes.
    EXPECT_EQ(RuntimeLock::tryTake(directory, name).state(), State::heldElsewhere);
    EXPECT_EQ(RuntimeLock::take(directory, name, std::chrono::milliseconds(20)).state(), State::heldElsewhere);
    EXPECT_EQ(RuntimeLock::probe(directory, name), State::heldElsewhere);
    EXPECT_TRUE(RuntimeLock::tryTake(directory, QStringLiteral("other.lock")).isTaken());

    first.reset();
    EXPECT_EQ(RuntimeLock::probe(directory, name), State::free);
    // The temporary lock is released at the end of the statement, which leaves the name free for
    // the next one.
    EXPECT_TRUE(RuntimeLock::take(directory, name, std::chrono::milliseconds(20)).isTaken());
    // Probing left nobody holding it, so it can be taken again at once.
    EXPECT_TRUE(RuntimeLock::tryTake(directory, name).isTaken());
    EXPECT_TRUE(QFile::exists(directory + u'/' + name)) << "the file stays";
}

TEST_F(RuntimeLockTest, AFolderOthersCouldReachOrAFileThatIsNoneIsNotUsed)
{
    const QString open = temp.makeFolder(QStringLiteral("open"));
    // 0755 lets the group and others list and enter the folder, which is enough to refuse it.
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0755), 0);
    EXPECT_EQ(RuntimeLock::tryTake(open, name).state(), State::unavailable);
    EXPECT_EQ(RuntimeLock::probe(open, name), State::unavailable);

    // Taking the lock once creates the folder that the link is then placed in.
    ASSERT_TRUE(RuntimeLock::tryTake(directory, name).isTaken());
    const QString target = temp.writeFile(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QFile::link(target, directory + QStringLiteral("/linked.lock")));
    // Refused because it is a link, even though it leads to an ordinary file.
    EXPECT_EQ(RuntimeLock::tryTake(directory, QStringLiteral("linked.lock")).state(), State::unavailable);
    for (const QString& bad : {QStringLiteral("../escape.lock"), QString()})
        EXPECT_EQ(RuntimeLock::tryTake(directory, bad).state(), State::unavailable) << bad.toStdString();
}

} // namespace
} // namespace plenko
