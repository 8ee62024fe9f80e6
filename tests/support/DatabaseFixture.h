#pragma once

#include "storage/Database.h"
#include "support/FakeNotificationCenter.h"
#include "support/TempDir.h"

#include <QEventLoop>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <optional>

namespace plenko::test {

namespace detail {

template <typename T>
QCoro::Task<> driveTask(
    QCoro::Task<T> task, std::optional<T>& result, std::exception_ptr& error, bool& done, QEventLoop& loop)
{
    try {
        result.emplace(co_await std::move(task));
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
    loop.quit();
}

inline QCoro::Task<> driveTask(QCoro::Task<> task, std::exception_ptr& error, bool& done, QEventLoop& loop)
{
    try {
        co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
    loop.quit();
}

} // namespace detail

// Runs the event loop until the task ends and returns its result, rethrowing its exception. (QCoro's own
// waitFor never returns when the task throws.)
template <typename T>
T await(QCoro::Task<T>&& task)
{
    QEventLoop loop;
    std::optional<T> result;
    std::exception_ptr error;
    bool done = false;
    detail::driveTask(std::move(task), result, error, done, loop);
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

inline void await(QCoro::Task<>&& task)
{
    QEventLoop loop;
    std::exception_ptr error;
    bool done = false;
    detail::driveTask(std::move(task), error, done, loop);
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
}

// A migrated database in a temporary folder, posting through a fake notification center.
class DatabaseFixture : public ::testing::Test {
protected:
    void SetUp() override;

    // The notifications posted since the fixture began (or since clearPosts()).
    int postCount() const { return notifications->posts().size() - postsBefore; }
    void clearPosts() { postsBefore = notifications->posts().size(); }

    // A second connection on the same file, for looking at what is stored.
    std::shared_ptr<SQLiteConnection> inspect() const;
    // Raw byte image of the file and its companions, after a checkpoint, for "nothing changed" checks.
    QByteArray fileImage() const;

    TempDir dir;
    QString path;
    std::shared_ptr<FakeNotificationCenter> notifications = std::make_shared<FakeNotificationCenter>();
    QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    std::shared_ptr<Database> database;

private:
    int postsBefore = 0;
};

} // namespace plenko::test
