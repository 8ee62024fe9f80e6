#pragma once

#include "storage/ChecklistItem.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QMenu;

namespace plenko {

class CardDetailModel;
class ChecklistListModel;
class ChecklistListView;
class DigitsLabel;

// "Checklist": the files promoted from the card's folder, each with its done toggle. A click selects a
// row and gives the list the keyboard, a double click opens the file, space previews the selected one;
// a right click opens the row's own menu without selecting it.
class ChecklistSection final : public QWidget {
    Q_OBJECT

public:
    explicit ChecklistSection(CardDetailModel& detail, QWidget* parent = nullptr);

    // The context menu of a row, unshown.
    void fillRowMenu(QMenu& menu, const ChecklistItem& item);

    ChecklistListModel& listModel() const { return *list; }
    ChecklistListView& listView() const { return *rows; }

private:
    void refresh();

    const QPointer<CardDetailModel> detail;
    ChecklistListModel* list = nullptr;
    ChecklistListView* rows = nullptr;
    DigitsLabel* count = nullptr;
    QLabel* empty = nullptr;
};

} // namespace plenko
