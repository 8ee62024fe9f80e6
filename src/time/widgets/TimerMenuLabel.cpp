/*
 * Turns the timer's state into the symbol, clock, name and tooltip that viewers show. No text is
 * stored: each getter reads the timer when asked, and changed() tells the viewers to ask again. A
 * missing timer reads the same as one that is not running.
 */
#include "time/widgets/TimerMenuLabel.h"

#include "core/Graphemes.h"
#include "time/DurationText.h"
#include "time/TimerModel.h"
#include "widgets/MenuText.h"

namespace plenko {

using namespace Qt::StringLiterals;

TimerMenuLabel::TimerMenuLabel(QObject* parent)
    : QObject(parent)
{
}

void TimerMenuLabel::setTimer(TimerModel* timer)
{
    if (model == timer)
        return;
    // Otherwise the former timer, if it still lives, would go on triggering changed() here.
    if (model)
        disconnect(model, nullptr, this, nullptr);
    // Qt clears this pointer before destroyed() is emitted, so viewers that read the label on that
    // signal already find no timer.
    model = timer;
    if (timer) {
        connect(timer, &TimerModel::runningChanged, this, &TimerMenuLabel::changed);
        connect(timer, &TimerModel::elapsedChanged, this, &TimerMenuLabel::changed);
        connect(timer, &TimerModel::runningCardNameChanged, this, &TimerMenuLabel::changed);
        // A retried start-up drops the timer: show the placeholder until the next one is set.
        connect(timer, &QObject::destroyed, this, &TimerMenuLabel::changed);
    }
    Q_EMIT changed();
}

QString TimerMenuLabel::symbol() const
{
    return model && model->isRunning() ? u"record.circle"_s : u"timer"_s;
}

std::optional<QString> TimerMenuLabel::clock() const
{
    if (!model || !model->isRunning())
        return std::nullopt;
    return formatClock(model->elapsed());
}

std::optional<QString> TimerMenuLabel::name() const
{
    if (!model || !model->isRunning() || !model->runningCardName())
        return std::nullopt;
    return shortened(*model->runningCardName());
}

QString TimerMenuLabel::toolTip() const
{
    const std::optional<QString> shownClock = clock();
    if (!shownClock)
        return u"Plenko"_s;
    QString line = *shownClock;
    if (const std::optional<QString> shownName = name())
        line += u' ' + oneLine(*shownName);
    // Plain text, escaped: tray hosts read the tooltip as markup.
    return oneLine(line).toHtmlEscaped();
}

// With a limit of 22, a name of 22 characters stays whole; one of 23 keeps 21 and the ellipsis.
QString TimerMenuLabel::shortened(const QString& name)
{
    return truncatedGraphemes(name, nameLimit, nameLimit - 1, u"…");
}

} // namespace plenko
