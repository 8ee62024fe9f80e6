/*
 * Loads a card's detail, then reloads the board at most once.
 */
#include "card_detail/CardDetailLoading.h"

#include "card_detail/CardDetailModel.h"

namespace plenko {

QCoro::Task<> loadCardDetail(QPointer<CardDetailModel> detail, BoardRefresh board, Card card)
{
    if (!detail)
        co_return;
    const bool shown = co_await detail->load(card);
    // The model may have gone during the wait, so it is tested again before use.
    if (!shown || !detail || !board.holdsFolder || !board.reload)
        co_return;
    if (detail->didFindFolderUnreadable() && board.holdsFolder(card)) {
        auto reloading = board.reload();
        co_await std::move(reloading);
    }
}

} // namespace plenko
