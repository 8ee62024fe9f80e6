#pragma once

#include "storage/Tag.h"

#include <QWidget>

#include <functional>

class QLabel;

namespace plenko {

class ColorChoice;
class CountLabel;
class SymbolButton;

// One tag in the projects-and-tags sheet: its colour menu, its name, "unused" when no card carries it,
// the number of cards that do, and a delete button. The row only reports; the sheet writes.
class TagRow final : public QWidget {
    Q_OBJECT

public:
    // Each is given the tag as it is to be written (or deleted).
    struct Actions {
        std::function<void(Tag recoloured)> recolor;
        std::function<void(Tag tag)> remove;
    };

    TagRow(Tag tag, qsizetype cardCount, Actions actions, QWidget* parent = nullptr);

    const Tag& tag() const { return shown; }
    void setTag(const Tag& tag, qsizetype cardCount);

    ColorChoice* colorChoice() const { return color; }
    QLabel* nameLabel() const { return name; }
    QLabel* unusedLabel() const { return unused; }
    CountLabel* count() const { return cards; }
    SymbolButton* trash() const { return deleteButton; }

private:
    Tag shown;
    const Actions actions;
    ColorChoice* color = nullptr;
    QLabel* name = nullptr;
    QLabel* unused = nullptr;
    CountLabel* cards = nullptr;
    SymbolButton* deleteButton = nullptr;
};

} // namespace plenko
