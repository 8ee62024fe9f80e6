#pragma once

#include "storage/CardResolution.h"
#include "storage/Priority.h"
#include "widgets/AdaptiveColor.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace plenko {

struct Card;

// The rules of a card face that need no widget: which rows it shows, in which colours, with which texts.

// A complete card, or one whose folder is missing, is drawn muted; every other card is active.
bool isMutedCard(const Card& card);

struct CardFaceTone {
    AdaptiveColor ground;
    AdaptiveColor title;
    double shadowOpacity = 0; // of black, under the card

    bool operator==(const CardFaceTone&) const = default;
};

CardFaceTone cardFaceTone(const Card& card);

// By the first rule that holds: missing or complete, overdue, timer running, otherwise the plain border.
AdaptiveColor cardBorderColor(const Card& card, bool isTimerRunning, const QDateTime& now, const QTimeZone& zone);

// What stands at the trailing end of the title row. Priority now is a pill of symbol and text on a ground;
// next, today and this week a symbol alone; later has none.
struct PriorityBadge {
    QString symbol; // a system symbol name
    QString text; // empty for a symbol alone
    AdaptiveColor foreground;
    std::optional<AdaptiveColor> background; // the pill's, absent for a symbol alone
    QString help;

    bool operator==(const PriorityBadge&) const = default;
};

std::optional<PriorityBadge> priorityBadge(Priority priority);

// The play button shows only under the pointer, on a card whose timer is not running, with a toggle given.
bool showsPlayButton(bool hasToggle, bool isTimerRunning, bool isHovering);
// The running strip shows while the card's timer runs, when there is a toggle for its stop button.
bool showsRunningStrip(bool hasToggle, bool isTimerRunning);
// The chip row holds the deadline and the tags; without either there is no row and no gap for one.
bool showsChipRow(const Card& card, qsizetype tagCount);

QString playButtonHelpText();

// The notice of a folder that is missing or cannot be read.
struct RepairChipContent {
    QString symbol; // a system symbol name
    QString label;
    QString help;

    bool operator==(const RepairChipContent&) const = default;
};

// Missing (the card's own flag) wins over an unreachable resolution; a resolution that says missing while
// the card's flag is clear shows nothing.
std::optional<RepairChipContent> repairChip(const Card& card, const std::optional<CardResolution>& resolution);

} // namespace plenko
