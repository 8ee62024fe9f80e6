#pragma once

#include "storage/Card.h"

#include <QPointer>
#include <QPushButton>

#include <optional>

namespace plenko {

class TimerModel;

// Starts or stops the timer on one card: "Stop" while the timer tracks the card, "Start" otherwise. What a
// press does is decided when it runs, not when the button was drawn. Stands in for the timer's own
// button until that lands.
class TimerToggleButton final : public QPushButton {
    Q_OBJECT

public:
    explicit TimerToggleButton(TimerModel& timer, QWidget* parent = nullptr);

    void setCard(const Card& card);

private:
    void refresh();
    void toggle();

    const QPointer<TimerModel> timer;
    std::optional<Card> card;
};

} // namespace plenko
