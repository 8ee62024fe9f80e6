#pragma once

#include "core/ResumeFromEventLoop.h"
#include "platform/Clock.h"
#include "storage/Card.h"
#include "storage/CardRead.h"
#include "storage/ChecklistItem.h"
#include "storage/ChecklistProgress.h"
#include "storage/DatabaseChangeNotifier.h"
#include "storage/DatabaseDiagnostics.h"
#include "storage/Project.h"
#include "storage/SQLiteConnection.h"
#include "storage/SerialExecutor.h"
#include "storage/Tag.h"
#include "storage/TimeSession.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QPromise>
#include <QSet>
#include <QUrl>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <type_traits>

namespace plenko {

struct CardResolution;

// The one owner of the application's connection. Every statement runs on its serial executor, one
// operation at a time in request order; callers await the result and resume on their own thread.
class Database {
public:
    Database(std::shared_ptr<SQLiteConnection> connection, QString path,
        std::optional<DatabaseChangeNotifier> changeNotifier, Clock clock = systemNow);
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return filePath; }
    const std::optional<DatabaseChangeNotifier>& changeNotifier() const { return notifier; }
    const Clock& clock() const { return now; }

    // Runs job(connection) on the executor. A job captures what it needs by value and never the
    // database itself; an exception it throws reaches the awaiting caller as the same type.
    // Name the job before awaiting: g++ 12 destroys a lambda or braced temporary written inside a
    // co_await expression twice, so `auto job = [..](..) {..}; co_await database.run(std::move(job));`.
    template <typename Job>
    auto run(Job job) -> QCoro::Task<std::invoke_result_t<Job&, SQLiteConnection&>>;

    // Runs a write on the executor and posts the change notification once it succeeded; gives what the
    // job gives.
    template <typename Job>
    auto runPosting(Job job) -> QCoro::Task<std::invoke_result_t<Job&, SQLiteConnection&>>;

    // Posts the change notification when the database has a notifier; for use inside a job.
    static void post(const std::optional<DatabaseChangeNotifier>& notifier);

    QCoro::Task<DatabaseDiagnostics> diagnostics();
    // The statements behind diagnostics(), for use on the executor.
    static DatabaseDiagnostics diagnostics(SQLiteConnection& connection, const QString& path);

    // Cards.
    enum class CardTextColumn { title, goal };
    QCoro::Task<QList<Card>> fetchCards();
    // fetchCards, with the stamp that lets a later read reuse these rows. A row that holds exactly a card of
    // known comes back as that card, sharing its data, and when every row is known's card at the same place,
    // the list is known itself.
    QCoro::Task<CardRead> readCards(QList<Card> known = {});
    // fetchCards, or earlier's own list when nothing has written since it was read.
    QCoro::Task<QList<Card>> fetchCards(CardRead earlier);
    QCoro::Task<std::optional<Card>> fetchCard(QString id);
    QCoro::Task<double> nextSortOrder(CardStatus status);
    QCoro::Task<> insertCard(Card card);
    // Inserts the card last in its status column, reading the order and inserting in one write
    // transaction; gives the order it was stored with.
    QCoro::Task<double> insertCardAtEnd(Card card);
    QCoro::Task<> moveCard(QString id, CardStatus status, qint64 index);
    // Compares against earlier's rows, when given and nothing has written since they were read; then, when
    // given, the places in earlier's cards whose resolutions need writing back (resolutions being the
    // resolutions of earlier's cards, worked out as they were resolved) stand for that comparison.
    QCoro::Task<> applyResolutions(QHash<QString, CardResolution> resolutions,
        std::optional<CardRead> earlier = std::nullopt, std::optional<QList<qsizetype>> writeBacks = std::nullopt);
    QCoro::Task<> relinkCard(QString id, QUrl folder, QByteArray bookmark);
    QCoro::Task<> setPriority(Priority priority, QString id);
    QCoro::Task<> setProject(std::optional<QString> projectID, QString id);
    QCoro::Task<> setDeadline(std::optional<Timestamp> deadline, QString id);
    QCoro::Task<> setCardText(std::optional<QString> text, CardTextColumn column, QString id);
    QCoro::Task<> deleteCard(QString id);
    QCoro::Task<> setLastSeenFileCount(qint64 count, QString id);
    QCoro::Task<> setFinderTag(std::optional<QString> tag, QString id);

    // Checklist items, projects and tags.
    QCoro::Task<QHash<QString, ChecklistProgress>> checklistProgress();
    QCoro::Task<double> nextChecklistSortOrder(QString cardID);
    QCoro::Task<> insertChecklistItem(ChecklistItem item);
    // Inserts the item last in its card's checklist, reading the order and inserting in one write
    // transaction; gives the order it was stored with.
    QCoro::Task<double> insertChecklistItemAtEnd(ChecklistItem item);
    QCoro::Task<QList<ChecklistItem>> checklistItems(QString cardID);
    QCoro::Task<> setChecklistItemDone(bool done, QString id);
    QCoro::Task<> setChecklistItemMissing(bool missing, QString id);
    QCoro::Task<> deleteChecklistItem(QString id);
    QCoro::Task<QList<Project>> fetchProjects();
    QCoro::Task<> insertProject(Project project);
    QCoro::Task<> updateProject(Project project);
    QCoro::Task<> deleteProject(QString id);
    QCoro::Task<QList<Tag>> fetchTags();
    QCoro::Task<QHash<QString, QSet<QString>>> fetchTagIDsByCard();
    QCoro::Task<Tag> findOrCreateTag(QString name);
    QCoro::Task<> attachTag(QString tagID, QString cardID);
    QCoro::Task<> detachTag(QString tagID, QString cardID);
    QCoro::Task<> setTagColor(QString color, QString tagID);
    QCoro::Task<> deleteTag(QString id);

    // Time sessions.
    QCoro::Task<QList<TimeSession>> fetchAllSessions();
    QCoro::Task<QList<TimeSession>> fetchSessions(QString cardID);
    QCoro::Task<> insertSession(TimeSession session);
    QCoro::Task<> updateSession(TimeSession session);
    QCoro::Task<> deleteSession(QString id);
    QCoro::Task<std::optional<TimeSession>> fetchRunningSession();
    // Ends every open session and inserts the new one; runs on the executor inside the caller's
    // transaction and posts nothing (the caller posts after its COMMIT).
    static void replaceRunningSession(SQLiteConnection& connection, Timestamp start, const TimeSession& session);
    QCoro::Task<std::optional<TimeSession>> stopRunningSession(Timestamp at);

private:
    std::shared_ptr<SQLiteConnection> connection;
    QString filePath;
    std::optional<DatabaseChangeNotifier> notifier;
    Clock now;
    SerialExecutor executor; // last: it finishes its jobs before the fields above go
};

namespace detail {

// What a job left behind: its value, or the exception it threw. The future never carries the exception
// itself, since a future that holds one reports itself canceled to its watchers.
template <typename Result>
struct JobOutcome {
    std::optional<Result> value;
    std::exception_ptr error;
};
template <>
struct JobOutcome<void> {
    std::exception_ptr error;
};

} // namespace detail

template <typename Job>
auto Database::run(Job job) -> QCoro::Task<std::invoke_result_t<Job&, SQLiteConnection&>>
{
    using Result = std::invoke_result_t<Job&, SQLiteConnection&>;
    using Outcome = detail::JobOutcome<Result>;
    auto promise = std::make_shared<QPromise<Outcome>>();
    QFuture<Outcome> future = promise->future();
    promise->start();
    executor.submit([promise, job = std::move(job), owner = connection]() mutable {
        Outcome outcome;
        try {
            if constexpr (std::is_void_v<Result>)
                job(*owner);
            else
                outcome.value.emplace(job(*owner));
        } catch (...) {
            outcome.error = std::current_exception();
        }
        promise->addResult(std::move(outcome));
        promise->finish();
    });
    // Named, not a braced temporary: see run()'s note on g++ 12.
    ResumeFromEventLoop<Outcome> finished {future};
    Outcome outcome = co_await finished;
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    if constexpr (!std::is_void_v<Result>)
        co_return std::move(*outcome.value);
}

template <typename Job>
auto Database::runPosting(Job job) -> QCoro::Task<std::invoke_result_t<Job&, SQLiteConnection&>>
{
    using Result = std::invoke_result_t<Job&, SQLiteConnection&>;
    auto posting = [job = std::move(job), notifier = notifier](SQLiteConnection& connection) mutable -> Result {
        if constexpr (std::is_void_v<Result>) {
            job(connection);
            post(notifier);
        } else {
            Result result = job(connection);
            post(notifier);
            return result;
        }
    };
    co_return co_await run(std::move(posting));
}

} // namespace plenko
