#include "app/widgets/CardInspector.h"

#include "board/BoardModel.h"
#include "board_views/ColouredLabel.h"
#include "board_views/PlatformColors.h"
#include "board_views/Symbols.h"
#include "board_views/ViewFont.h"
#include "card_detail/CardDetailModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace plenko {

using namespace Qt::StringLiterals;

// The card detail view's place in the panel: handed each card the board shows, it loads the detail
// model when the card is another one. Until the detail view exists it names the card.
class CardDetailSlot final : public QWidget {
public:
    CardDetailSlot()
    {
        title = new QLabel;
        title->setObjectName(u"cardTitle"_s);
        title->setTextFormat(Qt::PlainText);
        title->setWordWrap(true);
        title->setFont(viewFont(15, QFont::DemiBold));
        path = new ColouredLabel(PlatformColor::secondaryText);
        path->setWordWrap(true);
        path->setFont(viewFont(11.5));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(title);
        layout->addWidget(path);
        layout->addStretch(1);
    }

    void show(const std::optional<Card>& card, CardDetailModel& detail)
    {
        title->setText(card ? card->displayTitle() : QString());
        path->setText(card ? card->displayPath : QString());
        if (card && card->id != loadedID) {
            loadedID = card->id;
            detail.load(*card);
        }
        shown = card;
    }

    // For the next opening, which brings a fresh model.
    void reset()
    {
        shown.reset();
        loadedID.clear();
        title->clear();
        path->clear();
    }

    std::optional<Card> shown;

private:
    QLabel* title = nullptr;
    QLabel* path = nullptr;
    QString loadedID;
};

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
    header->addStretch(1);
    header->addWidget(closer);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 8, 14, 14);
    layout->addLayout(header);
    content = new CardDetailSlot;
    layout->addWidget(content, 1);

    connect(board, &BoardModel::selectedCardIDChanged, this, &CardInspector::follow);
    connect(board, &BoardModel::cardsChanged, this, &CardInspector::follow);
    follow();
}

CardInspector::~CardInspector() = default;

std::optional<Card> CardInspector::shownCard() const
{
    return content->shown;
}

void CardInspector::closePanel()
{
    // Notifies only when a card was selected.
    if (board)
        board->setSelectedCardID(std::nullopt);
}

void CardInspector::follow()
{
    if (!board)
        return;
    const bool open = board->selectedCardID().has_value();
    if (!open) {
        setVisible(false);
        content->reset();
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
    content->show(board->selectedCard(), *detail);
    setVisible(true);
}

} // namespace plenko
