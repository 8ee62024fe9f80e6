#pragma once

#include "storage/ChecklistProgress.h"
#include "widgets/AdaptiveColor.h"
#include "widgets/DeadlineText.h"

#include <QString>

namespace plenko {

// The rules of the chips and strips under a card's title that need no widget.

struct DeadlineChipStyle {
    QString symbol; // a system symbol name; empty for none
    AdaptiveColor foreground; // the text and the symbol
    AdaptiveColor background;
    bool semibold = false;

    bool operator==(const DeadlineChipStyle&) const = default;
};

DeadlineChipStyle deadlineChipStyle(DeadlineUrgency urgency);

// "Tracking · " and the clock of the running session.
QString runningStripText(double elapsedSeconds);
QString stopButtonHelpText();

// At least one item, all of them done.
bool isChecklistComplete(const ChecklistProgress& progress);

// The width of the progress bar's fill over a track of `trackWidth`: done over total of it, within 0 and the
// track, so that more done than there are items fills the track and no more.
double progressFillWidth(const ChecklistProgress& progress, double trackWidth);

// "3/5"
QString progressFigures(const ChecklistProgress& progress);
// "3 of 5 checklist items done"
QString progressHelpText(const ChecklistProgress& progress);

struct ProgressRowColors {
    AdaptiveColor track;
    AdaptiveColor fill;
    AdaptiveColor text;

    bool operator==(const ProgressRowColors&) const = default;
};

// Green when the checklist is complete, grey otherwise.
ProgressRowColors progressRowColors(const ChecklistProgress& progress);

} // namespace plenko
