#pragma once

#include "storage/Card.h"
#include "storage/Tag.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace plenko {

class BoardModel;
class FlowLayout;
class TagChipButton;

// "Tags": the card's tags as chips, in the board's order, and the field that adds one by name. The
// field empties as soon as a name is submitted; a name that trims to nothing is never submitted.
class TagsBlock final : public QWidget {
    Q_OBJECT

public:
    explicit TagsBlock(BoardModel& board, QWidget* parent = nullptr);

    void setCard(const Card& card);
    // Return in the field, or "Add".
    void submitNewTag();

    // Whether "Add" is on for a name: something is left once blanks (not line breaks) are trimmed.
    static bool canSubmit(const QString& name);

    QLineEdit& nameField() const { return *field; }
    QPushButton& addButton() const { return *add; }
    QList<TagChipButton*> chips() const;

private:
    void refresh();
    void refreshAdd();

    const QPointer<BoardModel> board;
    std::optional<Card> card;
    QList<Tag> shownTags;
    QWidget* chipRow = nullptr;
    FlowLayout* chipLayout = nullptr;
    QLineEdit* field = nullptr;
    QPushButton* add = nullptr;
};

} // namespace plenko
