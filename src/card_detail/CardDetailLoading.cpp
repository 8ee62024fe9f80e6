#include "card_detail/CardDetailLoading.h"

#include "board/BoardModel.h"
#include "card_detail/CardDetailModel.h"

namespace plenko {

QCoro::Task<> loadCardDetail(QPointer<CardDetailModel> detail, QPointer<BoardModel> board, Card card)
{
    if (!detail)
        co_return;
    const bool shown = co_await detail->load(card);
    if (!shown || !detail || !board)
        co_return;
    if (detail->didFindFolderUnreadable() && board->resolution(card))
        co_await board->reload();
}

} // namespace plenko
