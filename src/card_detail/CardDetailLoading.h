#pragma once

#include "storage/Card.h"

#include <QPointer>

#include <qcoro/qcorotask.h>

namespace plenko {

class BoardModel;
class CardDetailModel;

// What the detail panel runs whenever the selected card changes: loads the detail for the card, and when
// the detail found the folder unreadable while the board still holds it as available, reloads the board
// once so that it shows the folder's real state. A load overtaken by a later one leaves the board alone.
QCoro::Task<> loadCardDetail(QPointer<CardDetailModel> detail, QPointer<BoardModel> board, Card card);

} // namespace plenko
