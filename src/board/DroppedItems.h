#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

class QMimeData;

namespace plenko {

struct Card;

// What crosses in a drag on the board: a card dragged from a card cell, or files and folders dragged from a
// file manager.

// The card's drag type; its data is the card's identifier in UTF-8, nothing before or after it.
QString cardMimeType();

// The types a drop target takes, in the order it prefers them: the card type, then file URLs.
const QStringList& cardDropTypes();

// Who started a drag. A card type only counts when this process started the drag: another program could
// offer the same type to move or reorder cards it has no business with.
enum class DragOrigin { thisProcess, elsewhere };

// The data a card cell hands to its QDrag: the card type alone, no file URL and no text, so that a file
// manager or another program takes nothing from it.
std::unique_ptr<QMimeData> cardItemProvider(const Card& card);

// Whether a drag carries something a drop target takes: a card from this process, or a local file URL.
bool offersDropType(const QMimeData& data, DragOrigin origin);

struct DroppedItems {
    QStringList cardIDs;
    // Local files and folders, as plain file URLs.
    QList<QUrl> fileURLs;

    bool operator==(const DroppedItems&) const = default;
};

// Reads a drop into card identifiers and file URLs, each in drop order. A drag carrying a card is read
// as that card only. A card from elsewhere is ignored, the rest of its drag read as from any program. URLs
// that do not name a local file are skipped. Reads everything at once: call it inside the drop event,
// since the QMimeData goes with it.
DroppedItems loadDroppedItems(const QMimeData& data, DragOrigin origin);

} // namespace plenko
