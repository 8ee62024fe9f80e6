#pragma once

#include "storage/CardStatus.h"
#include "storage/SQLiteConnection.h"

#include <QString>

#include <memory>

namespace plenko::test {

// Writes the card rows the badge extension reads, as the application would, through its own connection.
class CardTable {
public:
    explicit CardTable(std::shared_ptr<SQLiteConnection> connection);

    // A card of that folder; returns its identifier.
    QString insert(const QString& displayPath, CardStatus status, bool missing = false);
    // A row with any status text, as a later version of the application might write.
    QString insertRaw(const QString& displayPath, const QString& statusText, bool missing = false);
    void setStatus(const QString& id, CardStatus status);
    void setMissing(const QString& id, bool missing);
    void remove(const QString& id);

    SQLiteConnection& connection() const { return *db; }

private:
    std::shared_ptr<SQLiteConnection> db;
};

} // namespace plenko::test
