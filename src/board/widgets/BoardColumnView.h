#pragma once

#include "board/BoardFilter.h"
#include "board/widgets/BoardViewServices.h"
#include "board/widgets/Confirmation.h"
#include "storage/Card.h"
#include "storage/CardStatus.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QMenu;

namespace plenko {

class BoardModel;
class CardColumnModel;
class CardCountBadge;
class CardListView;

// One status column of the board in one lane: the header with the status lamp, the title and the
// number of cards shown, then the card list on the status's ground. Every control calls one operation
// of the board or its timer and waits for none. A column that scrolls takes the height offered and
// scrolls its list; one that does not is as tall as its cards.
class BoardColumnView final : public QWidget {
    Q_OBJECT

public:
    BoardColumnView(BoardModel& model, CardStatus status, ProjectFilter lane, bool scrolls,
        BoardViewServices services = {}, QWidget* parent = nullptr);
    ~BoardColumnView() override;

    CardStatus status() const { return columnStatus; }
    const ProjectFilter& lane() const { return columnLane; }
    bool scrolls() const { return scrolling; }
    CardColumnModel& cardModel() const { return *rows; }
    CardListView& cardList() const { return *list; }
    // The number the header shows.
    qsizetype headerCount() const;

    // The card's context menu, built afresh from the models each time and parented to the column; the
    // caller shows or reads it.
    std::unique_ptr<QMenu> cardMenu(const Card& card);
    // Stops the card's timer when it runs, else starts one on the card; decided when called.
    void toggleTimer(const Card& card);

    // The card whose removal waits for the user's answer; setting one asks.
    const std::optional<Card>& pendingRemoval() const { return removal; }
    void setPendingRemoval(const std::optional<Card>& card);
    static Confirmation removalConfirmation(const Card& card);

private:
    const QPointer<BoardModel> board;
    const CardStatus columnStatus;
    const ProjectFilter columnLane;
    const bool scrolling;
    const BoardViewServices services;
    CardColumnModel* rows = nullptr;
    CardListView* list = nullptr;
    CardCountBadge* count = nullptr;
    QWidget* ground = nullptr;
    std::optional<Card> removal;
};

} // namespace plenko
