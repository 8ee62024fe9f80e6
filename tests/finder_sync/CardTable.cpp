/*
 * Writes rows of the cards table for the tests over one shared connection. The methods that change
 * rows pass their SQL and values to run, which prepares, binds and steps one statement. insert
 * turns its status into text and goes on through insertRaw, whose new identifier is the key by
 * which the later updates and the removal find the row.
 */
#include "CardTable.h"

#include "storage/SQLiteStatement.h"

#include <QUuid>

namespace plenko::test {

namespace {

void run(SQLiteConnection& connection, const QString& sql, const QList<SQLiteValue>& values)
{
    // Values fill the question marks in list order; one step completes a statement that returns no
    // rows.
    SQLiteStatement statement(connection, sql);
    statement.bind(values);
    statement.step();
}

} // namespace

CardTable::CardTable(std::shared_ptr<SQLiteConnection> connection)
    : db(std::move(connection))
{
}

QString CardTable::insert(const QString& displayPath, CardStatus status, bool missing)
{
    return insertRaw(displayPath, rawValue(status), missing);
}

QString CardTable::insertRaw(const QString& displayPath, const QString& statusText, bool missing)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    // The schema's check admits only the known statuses; a newer application may know more.
    db->execute(QStringLiteral("PRAGMA ignore_check_constraints = ON"));
    // The name is what follows the last slash: Alpha for /srv/Work/Alpha, but empty for a path
    // ending in a slash.
    run(*db,
        QStringLiteral("INSERT INTO cards (id, bookmark, display_path, display_name, status, priority, sort_order, "
                       "is_missing, created_at, status_changed_at) VALUES (?, ?, ?, ?, ?, 'later', 0, ?, 0, 0)"),
        {SQLiteValue::text(id), SQLiteValue::blob("bookmark"), SQLiteValue::text(displayPath),
            SQLiteValue::text(displayPath.section(u'/', -1)), SQLiteValue::text(statusText),
            SQLiteValue::flag(missing)});
    db->execute(QStringLiteral("PRAGMA ignore_check_constraints = OFF"));
    return id;
}

void CardTable::setStatus(const QString& id, CardStatus status)
{
    run(*db, QStringLiteral("UPDATE cards SET status = ? WHERE id = ?"),
        {SQLiteValue::text(rawValue(status)), SQLiteValue::text(id)});
}

void CardTable::setMissing(const QString& id, bool missing)
{
    run(*db, QStringLiteral("UPDATE cards SET is_missing = ? WHERE id = ?"),
        {SQLiteValue::flag(missing), SQLiteValue::text(id)});
}

void CardTable::remove(const QString& id)
{
    run(*db, QStringLiteral("DELETE FROM cards WHERE id = ?"), {SQLiteValue::text(id)});
}

} // namespace plenko::test
