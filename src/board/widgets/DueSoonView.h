#pragma once

#include <QPointer>
#include <QWidget>

class QListView;
class QStackedLayout;

namespace plenko {

class BoardModel;
class ContentUnavailableView;
class DueSoonListModel;
class DueSoonRowDelegate;

// The list of cards due within seven days or overdue, shown in place of the board in due-soon mode: one
// row per card, earliest deadline first, or a placeholder when there is none. A click selects the card,
// a double click reveals its folder in the file manager.
class DueSoonView final : public QWidget {
    Q_OBJECT

public:
    explicit DueSoonView(BoardModel& model, QWidget* parent = nullptr);
    ~DueSoonView() override;

    BoardModel* model() const;
    DueSoonListModel* listModel() const { return rows; }
    QListView* list() const { return listView; }
    ContentUnavailableView* placeholder() const { return empty; }

private:
    void showListOrPlaceholder();
    void rowClicked(const QModelIndex& index);
    void rowDoubleClicked(const QModelIndex& index);

    const QPointer<BoardModel> board;
    DueSoonListModel* rows = nullptr;
    DueSoonRowDelegate* delegate = nullptr;
    QListView* listView = nullptr;
    ContentUnavailableView* empty = nullptr;
    QStackedLayout* stack = nullptr;
};

} // namespace plenko
