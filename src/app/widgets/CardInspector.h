#pragma once

#include "storage/Card.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QToolButton;

namespace plenko {

class BoardModel;
class CardDetailModel;
class CardDetailView;

// The side panel beside the board that shows the selected card. It is open while the board has a
// selection; closing it clears the selection. Each opening makes a fresh card detail model, kept while
// the panel stays open and handed every card selected meanwhile; closing it lets the model go.
class CardInspector final : public QWidget {
    Q_OBJECT

public:
    explicit CardInspector(BoardModel& board, QWidget* parent = nullptr);
    ~CardInspector() override;

    // Present while the panel is open.
    CardDetailModel* detailModel() const { return detail.get(); }
    // Present while the panel shows a card.
    CardDetailView* detailView() const { return content; }
    // The card the content shows; none when no card matches the selection.
    std::optional<Card> shownCard() const;
    QToolButton* closeButton() const { return closer; }

    // The user closes the panel.
    void closePanel();

private:
    void follow();
    // The view goes before its model, writing a title still being typed.
    void dropContent();

    const QPointer<BoardModel> board;
    std::unique_ptr<CardDetailModel> detail;
    CardDetailView* content = nullptr;
    QToolButton* closer = nullptr;
};

} // namespace plenko
