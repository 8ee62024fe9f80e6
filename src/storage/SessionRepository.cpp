// The database's operations on time sessions, and the two that keep one timer running at a time.

#include "storage/Database.h"
#include "storage/RepositoryError.h"
#include "storage/RowReading.h"
#include "storage/SQLiteStatement.h"
#include "storage/SingleWrite.h"
#include "storage/Transaction.h"

#include <algorithm>

namespace plenko {

namespace {

// Qualified calls keep these apart from the Database members of the same names.
namespace statements {

// The order here is a contract: sessionRow reads the columns by position and insertSession binds
// its values in the same sequence. A new column has to be added in both, and in the nine
// placeholders below.
const QString sessionColumns
    = QStringLiteral("id, card_id, started_at, ended_at, source, confidence, note, target_seconds, mood");
const QString sessionPlaceholders = QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?, ?");
const QString sessionTable = QStringLiteral("time_sessions");

TimeSession sessionRow(const SQLiteStatement& statement)
{
    TimeSession session;
    session.id = statement.requiredText(0);
    // Read ahead of the column order, but after the id, because the call is given the id to name
    // the row.
    session.source
        = requiredEnumeration<TimeSession::Source>(statement, 4, sessionTable, session.id, QStringLiteral("source"));
    session.cardID = statement.requiredText(1);
    session.startedAt = statement.date(2);
    session.endedAt = statement.optionalDate(3);
    session.confidence = statement.real(5);
    session.note = statement.optionalText(6);
    session.targetSeconds = statement.optionalInteger(7);
    // A mood this version does not know is no reason to lose the session.
    if (const std::optional<QString> mood = statement.optionalText(8))
        session.mood = fromRawValue<Mood>(*mood);
    return session;
}

// Shared by the three session queries. The SQL has to select sessionColumns in their order, and
// values has to match its placeholders one for one. No matching row gives an empty list.
QList<TimeSession> sessions(SQLiteConnection& connection, const QString& sql, const QList<SQLiteValue>& values)
{
    SQLiteStatement statement(connection, sql);
    statement.bind(values);
    QList<TimeSession> rows;
    while (statement.step())
        rows.append(sessionRow(statement));
    return rows;
}

QList<TimeSession> fetchAllSessions(SQLiteConnection& connection)
{
    return sessions(connection,
        QStringLiteral("SELECT ") + sessionColumns + QStringLiteral(" FROM time_sessions ORDER BY started_at"), {});
}

// Newest first, while fetchAllSessions gives the oldest first.
QList<TimeSession> fetchSessions(SQLiteConnection& connection, const QString& cardID)
{
    return sessions(connection,
        QStringLiteral("SELECT ") + sessionColumns
            + QStringLiteral(" FROM time_sessions\n"
                             "WHERE card_id = ? ORDER BY started_at DESC"),
        {SQLiteValue::text(cardID)});
}

// A session counts as running while its ended_at is NULL. If several rows are open, the one
// started last is taken.
std::optional<TimeSession> fetchRunningSession(SQLiteConnection& connection)
{
    const QList<TimeSession> rows = sessions(connection,
        QStringLiteral("SELECT ") + sessionColumns
            + QStringLiteral(" FROM time_sessions\n"
                             "WHERE ended_at IS NULL ORDER BY started_at DESC LIMIT 1"),
        {});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

void insertSession(SQLiteConnection& connection, const TimeSession& session)
{
    // rawValue needs a mood to work on, so a session without one keeps this optional empty and
    // passes it on to optionalText.
    std::optional<QString> mood;
    if (session.mood)
        mood = rawValue(*session.mood);
    singleWrite(connection,
        QStringLiteral("INSERT INTO time_sessions (") + sessionColumns + QStringLiteral(")\nVALUES (")
            + sessionPlaceholders + u')',
        {SQLiteValue::text(session.id), SQLiteValue::text(session.cardID), SQLiteValue::date(session.startedAt),
            SQLiteValue::optionalDate(session.endedAt), SQLiteValue::text(rawValue(session.source)),
            SQLiteValue::real(session.confidence), SQLiteValue::optionalText(session.note),
            SQLiteValue::optionalInteger(session.targetSeconds), SQLiteValue::optionalText(mood)});
}

// Stores only the start, the end and the note. A changed card, source, confidence, target or mood
// in session is not written.
void updateSession(SQLiteConnection& connection, const TimeSession& session)
{
    const qint64 changed = singleWrite(connection,
        QStringLiteral("UPDATE time_sessions\n"
                       "SET started_at = ?, ended_at = ?, note = ?\n"
                       "WHERE id = ?"),
        {SQLiteValue::date(session.startedAt), SQLiteValue::optionalDate(session.endedAt),
            SQLiteValue::optionalText(session.note), SQLiteValue::text(session.id)});
    // SQLite counts a matched row even when its values stay the same, so 0 means that no session
    // has this id.
    if (changed < 1)
        throw RepositoryError::notFound(sessionTable, session.id);
}

// The count of changed rows is ignored: deleting an id that has no row is no error, unlike in
// updateSession.
void deleteSession(SQLiteConnection& connection, const QString& id)
{
    singleWrite(connection, QStringLiteral("DELETE FROM time_sessions WHERE id = ?"), {SQLiteValue::text(id)});
}

// The read and the update share one transaction, so the end is worked out from the same row that
// is then closed. Gives the closed session, or nothing when none was running.
std::optional<TimeSession> stopRunningSession(SQLiteConnection& connection, Timestamp requested)
{
    return inTransaction(connection, [&]() -> std::optional<TimeSession> {
        std::optional<TimeSession> running = fetchRunningSession(connection);
        if (!running)
            return std::nullopt;
        // A session never ends before it started.
        const Timestamp end = std::max(running->startedAt, requested);
        // For a session started at 10:00 and a stop requested for 09:58, end is 10:00 and the
        // session has no length. The test for NULL keeps an end already recorded from being
        // overwritten; if it matches no row, the result is the same as when nothing was running.
        const qint64 changed = singleWrite(connection,
            QStringLiteral("UPDATE time_sessions SET ended_at = ?\n"
                           "WHERE id = ? AND ended_at IS NULL"),
            {SQLiteValue::date(end), SQLiteValue::text(running->id)});
        if (changed < 1)
            return std::nullopt;
        // The copy was read before the update, so it gets the end by hand to agree with the stored
        // row.
        running->endedAt = end;
        return running;
    });
}

} // namespace statements

} // namespace

QCoro::Task<QList<TimeSession>> Database::fetchAllSessions()
{
    auto job = [](SQLiteConnection& connection) { return statements::fetchAllSessions(connection); };
    co_return co_await run(std::move(job));
}

QCoro::Task<QList<TimeSession>> Database::fetchSessions(QString cardID)
{
    // The job carries its own copy of the id and so refers to nothing in the coroutine's frame.
    // The other jobs with arguments do the same.
    auto job = [cardID](SQLiteConnection& connection) { return statements::fetchSessions(connection, cardID); };
    co_return co_await run(std::move(job));
}

QCoro::Task<> Database::insertSession(TimeSession session)
{
    auto job = [session](SQLiteConnection& connection) { statements::insertSession(connection, session); };
    co_await runPosting(std::move(job));
}

QCoro::Task<> Database::updateSession(TimeSession session)
{
    auto job = [session](SQLiteConnection& connection) { statements::updateSession(connection, session); };
    co_await runPosting(std::move(job));
}

QCoro::Task<> Database::deleteSession(QString id)
{
    auto job = [id](SQLiteConnection& connection) { statements::deleteSession(connection, id); };
    co_await runPosting(std::move(job));
}

QCoro::Task<std::optional<TimeSession>> Database::fetchRunningSession()
{
    auto job = [](SQLiteConnection& connection) { return statements::fetchRunningSession(connection); };
    co_return co_await run(std::move(job));
}

// Works on a connection the caller already holds and opens no transaction, so the two writes
// succeed or fail together only inside a transaction of the caller's. Unlike stopRunningSession,
// it closes every open row, not just the latest.
void Database::replaceRunningSession(SQLiteConnection& connection, Timestamp start, const TimeSession& session)
{
    // An open session that began after the new start (the clock was set back) ends at its own start: no
    // time is invented, and the table's check that no session ends before it began still holds.
    singleWrite(connection,
        QStringLiteral("UPDATE time_sessions SET ended_at = max(started_at, ?) WHERE ended_at IS NULL"),
        {SQLiteValue::date(start)});
    // Comes after the update on purpose: a new session inserted first, with no end yet, would be
    // closed by it at once.
    statements::insertSession(connection, session);
}

QCoro::Task<std::optional<TimeSession>> Database::stopRunningSession(Timestamp at)
{
    // The notifier is fetched before the job starts and travels with it, because the job itself
    // decides whether to post.
    auto job = [at, notifier = changeNotifier()](SQLiteConnection& connection) {
        std::optional<TimeSession> ended = statements::stopRunningSession(connection, at);
        // Posts only when a session was really ended, and only after the transaction has returned.
        // That is why this write goes through run and not runPosting.
        if (ended)
            post(notifier);
        return ended;
    };
    co_return co_await run(std::move(job));
}

} // namespace plenko
