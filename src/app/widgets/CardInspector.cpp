/*
 * Keeps the detail view in step with the board's selection. Changes of the selection and of the
 * cards both end in follow(), which works out the whole state afresh: closed, open but empty, or
 * showing a card. The close button merely clears the selection, and the board's signal then hides
 * the panel. The view is built on the detail model, so it has to be deleted first.
 */
#include "app/widgets/CardInspector.h"

#include "board/BoardModel.h"
#include "card_detail/CardDetailModel.h"
#include "card_detail/widgets/CardDetailView.h"
#include "widgets/Symbols.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace plenko {

using namespace Qt::StringLiterals;

CardInspector::CardInspector(BoardModel& model, QWidget* parent)
    : QWidget(parent)
    , board(&model)
{
    setObjectName(u"inspector"_s);
    setMinimumWidth(280);
    closer = new QToolButton;
    closer->setObjectName(u"closeInspector"_s);
    closer->setIcon(Symbols::icon(u"xmark"_s));
    closer->setToolTip(tr("Close the inspector"));
    closer->setAutoRaise(true);
    connect(closer, &QToolButton::clicked, this, &CardInspector::closePanel);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(14, 0, 8, 0);
    header->addStretch(1);
    header->addWidget(closer);
    // The detail view scrolls with margins of its own.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(header);
    // Keeps the header at the top while no card is shown; a shown card's view takes the space.
    layout->addStretch(0);

    connect(board, &BoardModel::selectedCardIDChanged, this, &CardInspector::follow);
    connect(board, &BoardModel::cardsChanged, this, &CardInspector::follow);
    follow();
}

// Without this the view, a child widget, would be deleted by the QWidget base after the detail
// member had already gone.
CardInspector::~CardInspector()
{
    dropContent();
}

std::optional<Card> CardInspector::shownCard() const
{
    if (!content)
        return std::nullopt;
    return content->card();
}

void CardInspector::dropContent()
{
    // The pointer is cleared before the delete runs, so code reached from the view's destructor
    // finds no half-destroyed view.
    delete std::exchange(content, nullptr);
}

void CardInspector::closePanel()
{
    // Notifies only when a card was selected.
    if (board)
        board->setSelectedCardID(std::nullopt);
}

void CardInspector::follow()
{
    // The pointer turns null once the board model is destroyed.
    if (!board)
        return;
    const bool open = board->selectedCardID().has_value();
    if (!open) {
        setVisible(false);
        dropContent();
        detail.reset();
        return;
    }
    if (!detail) {
        const BoardPlatform& platform = board->platform();
        detail = platform.workspace
            ? std::make_unique<CardDetailModel>(board->services(), platform.files, platform.workspace)
            : std::make_unique<CardDetailModel>(board->services(), platform.files);
    }
    // With no card of that id the panel stays open, empty.
    const std::optional<Card> card = board->selectedCard();
    if (!card) {
        dropContent();
    } else if (content) {
        content->setCard(*card);
    } else {
        content = new CardDetailView(*board, *detail, *card, this);
        // Index 1 lies between the header and the trailing stretch.
        static_cast<QVBoxLayout*>(layout())->insertWidget(1, content, 1);
    }
    setVisible(true);
}

} // namespace plenko
