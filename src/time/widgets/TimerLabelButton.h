#pragma once

#include <QString>
#include <QToolButton>

class QMenu;

namespace plenko {

class TimerMenuLabel;

// The timer's label as a button in the board window's menu bar, for desktops without a tray: the
// symbol, the running clock in digits of equal width and the card's name; a press opens the menu.
class TimerLabelButton final : public QToolButton {
    Q_OBJECT

public:
    // The label and the menu outlive the button.
    TimerLabelButton(TimerMenuLabel& label, QMenu& menu, QWidget* parent = nullptr);

    // The clock and the name as shown, one line; only the symbol while nothing runs.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    TimerMenuLabel& label;
    QSize laidOutSize;
};

} // namespace plenko
