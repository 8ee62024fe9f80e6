#pragma once

#include "board/widgets/CardCellPainter.h"
#include "board/widgets/Confirmation.h"

#include <memory>

namespace plenko {

// What the board's views need besides the models: how they ask the user, and how a card is drawn.
struct BoardViewServices {
    std::shared_ptr<ConfirmationPresenter> confirmations = std::make_shared<MessageBoxPresenter>();
    std::shared_ptr<const CardCellPainter> cardPainter = makeCardCellPainter();
};

} // namespace plenko
