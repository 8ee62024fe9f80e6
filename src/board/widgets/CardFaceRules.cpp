/*
 * Turns a card's stored state into the colours, badge, notice and texts of its face, as plain
 * values with no painter involved. The functions keep no state, and the current time comes in as
 * an argument, so the caller decides what counts as overdue. One muted test serves both the ground
 * and the border, which therefore change together.
 */
#include "board/widgets/CardFaceRules.h"

#include "board/widgets/CardFaceText.h"
#include "storage/Card.h"
#include "widgets/DeadlineText.h"

namespace plenko {

using namespace Qt::StringLiterals;

bool isMutedCard(const Card& card)
{
    return card.isMissing || card.status == CardStatus::complete;
}

CardFaceTone cardFaceTone(const Card& card)
{
    if (isMutedCard(card))
        return {{u"#211F1B"_s, u"#FBFAF8"_s}, {u"#B2ACA2"_s, u"#6B675F"_s}, 0.03};
    return {{u"#26241F"_s, u"#FFFFFF"_s}, {u"#EFECE6"_s, u"#1A1917"_s}, 0.06};
}

AdaptiveColor cardBorderColor(const Card& card, bool isTimerRunning, const QDateTime& now, const QTimeZone& zone)
{
    if (isMutedCard(card))
        return {u"#302E29"_s, u"#E1E5DF"_s};
    // A complete card never gets here, however late it is, and an overdue card keeps this border
    // while its timer runs.
    if (deadlineUrgency(card, now, zone) == DeadlineUrgency::overdue)
        return {u"#4E2F2A"_s, u"#F0D3CF"_s};
    if (isTimerRunning)
        return {u"#4A3C22"_s, u"#EBDDC2"_s};
    return {u"#383530"_s, u"#E6E3DD"_s};
}

std::optional<PriorityBadge> priorityBadge(Priority priority)
{
    const AdaptiveColor quiet {u"#9A948A"_s, u"#726D65"_s};
    const QString help = CardFaceText::tr("Priority: %1").arg(title(priority));
    switch (priority) {
    case Priority::now:
        return PriorityBadge {u"flag.fill"_s, CardFaceText::tr("NOW"), AdaptiveColor {u"#F2A06B"_s, u"#B0400C"_s},
            AdaptiveColor {u"#3B2419"_s, u"#FBEADF"_s}, CardFaceText::tr("Priority: Now")};
    case Priority::next:
        return PriorityBadge {u"flag"_s, QString(), quiet, std::nullopt, help};
    case Priority::today:
        return PriorityBadge {u"sun.max"_s, QString(), quiet, std::nullopt, help};
    case Priority::thisWeek:
        return PriorityBadge {u"calendar"_s, QString(), quiet, std::nullopt, help};
    case Priority::later:
        return std::nullopt;
    }
    // A priority without a case would be undefined behaviour here, so a new one needs its own
    // return above.
    Q_UNREACHABLE();
}

bool showsPlayButton(bool hasToggle, bool isTimerRunning, bool isHovering)
{
    return hasToggle && !isTimerRunning && isHovering;
}

bool showsRunningStrip(bool hasToggle, bool isTimerRunning)
{
    return hasToggle && isTimerRunning;
}

bool showsChipRow(const Card& card, qsizetype tagCount)
{
    return card.deadline.has_value() || tagCount > 0;
}

QString playButtonHelpText()
{
    return CardFaceText::tr("Start tracking time on this card");
}

std::optional<RepairChipContent> repairChip(const Card& card, const std::optional<CardResolution>& resolution)
{
    // No resolution and a resolution without a failure text both end as nullopt, so the fallback
    // sentences below cover the two alike.
    const std::optional<QString> failure = resolution ? resolution->failure : std::nullopt;
    if (card.isMissing) {
        return RepairChipContent {u"questionmark.folder"_s, CardFaceText::tr("Folder missing"),
            failure.value_or(CardFaceText::tr("The folder could not be found."))};
    }
    if (resolution && resolution->availability == CardResolution::Availability::unreachable) {
        // The failure text comes from the resolution; the sentence on Locate is always added after it.
        const QString reason = failure.value_or(CardFaceText::tr("Plenko cannot read this folder right now."));
        // The appended sentence starts with the space that parts it from the reason, and a
        // translation has to keep it.
        return RepairChipContent {u"lock.slash"_s, CardFaceText::tr("No access"),
            reason + CardFaceText::tr(" Choose Locate… to pick it again and restore access.")};
    }
    return std::nullopt;
}

} // namespace plenko
