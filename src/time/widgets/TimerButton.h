#pragma once

#include "storage/Card.h"
#include "time/TimerModel.h"

#include <QPointer>
#include <QPushButton>

#include <optional>

namespace plenko {

// The start and stop button of one card: "Stop" while the timer tracks the card, "Start" otherwise. A
// press decides what to do when its task runs, not when the button was drawn; the button is never
// disabled by itself, also not for a card whose folder is missing.
class TimerButton final : public QPushButton {
    Q_OBJECT

public:
    explicit TimerButton(TimerModel& timer, QWidget* parent = nullptr);

    const std::optional<Card>& card() const { return shown; }
    void setCard(const Card& card);

private:
    void refresh();
    void toggle();

    const QPointer<TimerModel> timer;
    std::optional<Card> shown;
};

} // namespace plenko
