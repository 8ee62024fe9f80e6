/*
 * Writes a database file holding one card with a running session, and reads the running session
 * back from such a file. The writer configures and migrates the connection before wrapping it in a
 * Database, and awaits the card's insert before adding the session that refers to it.
 */
#include "support/OpenSessionFile.h"

#include "storage/Database.h"
#include "storage/Schema.h"
#include "support/DatabaseFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

namespace plenko::test {

namespace {

QString newID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

void writeDatabaseWithOpenSession(const QString& path, const QString& folder)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto connection = SQLiteConnection::open(path, SQLiteConnection::Access::readWrite);
    connection->configure();
    Schema::migrate(*connection);
    Database database(connection, path, std::nullopt);
    Card card;
    card.id = newID();
    card.displayPath = folder;
    card.displayName = QFileInfo(folder).fileName();
    card.createdAt = QDateTime::currentDateTimeUtc();
    card.statusChangedAt = card.createdAt;
    await(database.insertCard(card));
    TimeSession session;
    session.id = newID();
    session.cardID = card.id;
    // The session began 600 seconds, or ten minutes, ago, and no end is set.
    session.startedAt = QDateTime::currentDateTimeUtc().addSecs(-600);
    await(database.insertSession(session));
}

std::optional<TimeSession> openSessionIn(const QString& path)
{
    // No migration is run here, so the file must already have its schema.
    Database database(SQLiteConnection::open(path, SQLiteConnection::Access::readWrite), path, std::nullopt);
    return await(database.fetchRunningSession());
}

} // namespace plenko::test
