/*
 * Turns deadline urgency, elapsed time and checklist progress into the colours, texts and widths
 * that a card's chips and strips are drawn with. The functions keep no state and depend on one
 * another only where the row colours ask whether the checklist is complete.
 */
#include "board/widgets/CardChipRules.h"

#include "board/widgets/CardFaceText.h"
#include "time/DurationText.h"

#include <algorithm>

namespace plenko {

using namespace Qt::StringLiterals;

DeadlineChipStyle deadlineChipStyle(DeadlineUrgency urgency)
{
    const AdaptiveColor amber {u"#E5C07B"_s, u"#7A5B12"_s};
    const AdaptiveColor amberGround {u"#2B2418"_s, u"#F7EFDD"_s};
    switch (urgency) {
    case DeadlineUrgency::none:
        return {QString(), amber, amberGround, false};
    case DeadlineUrgency::upcoming:
        return {u"calendar"_s, amber, amberGround, false};
    case DeadlineUrgency::soon:
        return {u"clock.badge.exclamationmark"_s, {u"#F2A06B"_s, u"#A03A12"_s}, {u"#3B2419"_s, u"#FBE9DE"_s}, false};
    case DeadlineUrgency::overdue:
        return {u"exclamationmark.triangle.fill"_s, {u"#FFFFFF"_s, u"#FFFFFF"_s}, {u"#D9503F"_s, u"#C0392B"_s}, true};
    }
    // Reaching this point is undefined behaviour, so a new urgency needs its own case above.
    Q_UNREACHABLE();
}

QString runningStripText(double elapsedSeconds)
{
    return CardFaceText::tr("Tracking · %1").arg(formatClock(elapsedSeconds));
}

QString stopButtonHelpText()
{
    return CardFaceText::tr("Stop tracking time on this card");
}

bool isChecklistComplete(const ChecklistProgress& progress)
{
    // Without the lower bound an empty checklist, 0 of 0, would count as complete and turn green.
    return progress.total >= 1 && progress.done == progress.total;
}

double progressFillWidth(const ChecklistProgress& progress, double trackWidth)
{
    // Rules out a division by zero; the negated comparison also catches a track width that is not
    // a number.
    if (progress.total < 1 || !(trackWidth > 0))
        return 0;
    const double share = static_cast<double>(progress.done) / static_cast<double>(progress.total);
    // On a track of 100, 3 of 5 fills 60; 7 of 5 gives a share of 1.4, which is clamped to 1 and
    // fills 100.
    return trackWidth * std::clamp(share, 0.0, 1.0);
}

QString progressFigures(const ChecklistProgress& progress)
{
    return QString::number(progress.done) + u'/' + QString::number(progress.total);
}

QString progressHelpText(const ChecklistProgress& progress)
{
    return CardFaceText::tr("%1 of %2 checklist items done").arg(progress.done).arg(progress.total);
}

ProgressRowColors progressRowColors(const ChecklistProgress& progress)
{
    if (isChecklistComplete(progress))
        return {{u"#26302A"_s, u"#DCE6DE"_s}, {u"#46B584"_s, u"#1E8A5B"_s}, {u"#62C89B"_s, u"#166743"_s}};
    return {{u"#35322B"_s, u"#EBE7DF"_s}, {u"#7F7A70"_s, u"#B3AEA4"_s}, {u"#9A948A"_s, u"#726D65"_s}};
}

} // namespace plenko
