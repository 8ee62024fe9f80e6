#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace plenko {

// One item of a drop on the board, copied out of the drop event while it lasts (its mime data dies with
// the event): the data of each type the item offers, by MIME type. Only what the drop target accepted is
// copied, so a card type here came from a drag of this process.
struct DroppedItem {
    QHash<QString, QByteArray> representations;

    bool operator==(const DroppedItem&) const = default;
};

} // namespace plenko
