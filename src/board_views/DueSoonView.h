#pragma once

#include <QPointer>
#include <QWidget>

namespace plenko {

class BoardModel;

// The list of cards due within seven days or overdue, shown in place of the board in due-soon mode.
class DueSoonView final : public QWidget {
    Q_OBJECT

public:
    explicit DueSoonView(BoardModel& model, QWidget* parent = nullptr);

    BoardModel* model() const;

private:
    const QPointer<BoardModel> board;
};

} // namespace plenko
