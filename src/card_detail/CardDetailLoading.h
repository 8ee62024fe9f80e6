#pragma once

#include "storage/Card.h"

#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>

namespace plenko {

class CardDetailModel;

// What the detail's load may ask of the board shown beside it. Whoever opens the detail fills it in, so
// that each answers nothing once the board is gone; either may be empty when there is no board.
struct BoardRefresh {
    // Whether the board still holds the card's folder as available.
    std::function<bool(const Card&)> holdsFolder;
    std::function<QCoro::Task<>()> reload;
};

// What the detail panel runs whenever the selected card changes: loads the detail for the card, and when
// the detail found the folder unreadable while the board still holds it as available, reloads the board
// once so that it shows the folder's real state. A load overtaken by a later one leaves the board alone.
QCoro::Task<> loadCardDetail(QPointer<CardDetailModel> detail, BoardRefresh board, Card card);

} // namespace plenko
