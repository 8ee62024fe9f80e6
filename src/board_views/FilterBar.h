#pragma once

#include <QPointer>
#include <QWidget>

namespace plenko {

class BoardModel;

// The board window's toolbar over the board: the mode, the search, the filters, grouping and sorting,
// and adding folders. It edits the board's view choices and starts its adding of folders.
class FilterBar final : public QWidget {
    Q_OBJECT

public:
    explicit FilterBar(BoardModel& model, QWidget* parent = nullptr);

private:
    const QPointer<BoardModel> board;
};

} // namespace plenko
