#pragma once

#include "storage/Card.h"
#include "storage/SQLiteConnection.h"

#include <QList>

namespace plenko {

// The cards as one read found them, with the connection's stamp taken just before that read: while the
// connection gives the same stamp, reading again would give these very rows.
struct CardRead {
    QList<Card> cards;
    SQLiteConnection::ChangeStamp stamp;

    bool operator==(const CardRead&) const = default;
};

} // namespace plenko
