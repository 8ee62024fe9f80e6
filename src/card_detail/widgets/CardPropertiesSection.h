#pragma once

#include "storage/Card.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QMenu;
class QToolButton;

namespace plenko {

class BoardModel;
class GoalBox;
class TagsBlock;

// Status, priority and project of the card, its goal and its tags. The pickers act on the user's choice
// only and always show the card as the board last loaded it: a choice shows once the board has reloaded.
class CardPropertiesSection final : public QWidget {
    Q_OBJECT

public:
    explicit CardPropertiesSection(BoardModel& board, QWidget* parent = nullptr);

    void setCard(const Card& card);

    // The project menu as it stands now, unshown.
    void fillProjectMenu(QMenu& menu);

    QComboBox& statusPicker() const { return *status; }
    QComboBox& priorityPicker() const { return *priority; }
    QToolButton& projectButton() const { return *project; }
    TagsBlock& tags() const { return *tagsBlock; }

Q_SIGNALS:
    // "Edit…" or a click on the goal.
    void editGoalRequested();

private:
    void showCardValues();

    const QPointer<BoardModel> board;
    std::optional<Card> card;
    QComboBox* status = nullptr;
    QComboBox* priority = nullptr;
    QToolButton* project = nullptr;
    QMenu* projectMenu = nullptr;
    GoalBox* goal = nullptr;
    TagsBlock* tagsBlock = nullptr;
};

} // namespace plenko
