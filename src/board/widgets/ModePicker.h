#pragma once

#include "board/BoardMode.h"

#include <QWidget>

class QAbstractButton;
class QButtonGroup;

namespace plenko {

// The filter bar's switch between the board and the due-soon list: two segments in one frame, exactly
// one of them on. It only reports a choice; its owner sets what is shown.
class ModePicker final : public QWidget {
    Q_OBJECT

public:
    explicit ModePicker(QWidget* parent = nullptr);

    BoardMode mode() const;
    // Shows the mode without reporting it.
    void setMode(BoardMode mode);
    QAbstractButton* segment(BoardMode mode) const;

Q_SIGNALS:
    void chosen(BoardMode mode);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QButtonGroup* group = nullptr;
};

} // namespace plenko
