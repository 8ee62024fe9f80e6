#pragma once

#include "platform/Clock.h"
#include "storage/Card.h"
#include "widgets/DeadlineBadgePainter.h"

#include <QTimeZone>
#include <QWidget>

#include <functional>
#include <optional>

namespace plenko {

// A card's deadline in a word and a colour: "Due today" with the orange clock, "Overdue by 2 days" with
// the red triangle. It reads the clock and the time zone each time it is drawn; nothing redraws it when
// the day turns. Shows nothing for a card without a deadline.
class DeadlineBadge final : public QWidget {
    Q_OBJECT

public:
    using TimeZoneSource = std::function<QTimeZone()>;

    explicit DeadlineBadge(QWidget* parent = nullptr);
    DeadlineBadge(Clock clock, TimeZoneSource zone, QWidget* parent = nullptr);

    const std::optional<Card>& card() const { return shown; }
    void setCard(std::optional<Card> card);
    // What it shows now; nothing without a card or a deadline.
    std::optional<DeadlineBadgeLook> look() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    const Clock clock;
    const TimeZoneSource zone;
    std::optional<Card> shown;
};

} // namespace plenko
