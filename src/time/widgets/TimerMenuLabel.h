#pragma once

#include "time/TimerModel.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace plenko {

// What the timer's item in the desktop's tray shows: the "timer" symbol while nothing runs (and before
// start-up has made the timer), else "record.circle", the running clock and the card's name, shortened.
// It follows the timer; the tray item and the menu-bar button draw it.
class TimerMenuLabel final : public QObject {
    Q_OBJECT

public:
    static constexpr qsizetype nameLimit = 22;

    explicit TimerMenuLabel(QObject* parent = nullptr);

    // Null until start-up has made the timer.
    void setTimer(TimerModel* timer);
    TimerModel* timer() const { return model; }

    QString symbol() const;
    // The running clock; absent while nothing runs.
    std::optional<QString> clock() const;
    // The running card's name, shortened; absent while nothing runs or the session has no card name.
    std::optional<QString> name() const;
    // The clock and the name as one line of text, escaped for tray hosts that read markup in it.
    QString toolTip() const;

    // At most nameLimit user-perceived characters: a longer name keeps nameLimit - 1 and "…".
    static QString shortened(const QString& name);

Q_SIGNALS:
    // Anything shown changed: the timer itself, whether it runs, the clock or the name.
    void changed();

private:
    QPointer<TimerModel> model;
};

} // namespace plenko
