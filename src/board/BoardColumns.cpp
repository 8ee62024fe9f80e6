/*
 * Derives what the board displays from the loaded cards in fields: the contents of one column, the
 * lanes worth drawing, and the cards whose deadline is near or past. Nothing is cached, so a call
 * reflects the cards and filter of that moment. A column is picked and sorted as pointers first
 * and copied last, while lanes and deadlines come from their own walks over the same cards.
 */
#include "board/BoardModel.h"

#include <algorithm>
#include <vector>

namespace plenko {

namespace {

constexpr qint64 dueSoonDays = 7;

} // namespace

QList<Card> BoardModel::cardsInColumn(CardStatus status, const ProjectFilter& lane) const
{
    // Copied once, into a list of their number: a column of thousands would otherwise be copied as it grows.
    const std::vector<const Card*> shown = columnCards(status, lane);
    QList<Card> column;
    column.reserve(static_cast<qsizetype>(shown.size()));
    for (const Card* card : shown)
        column.append(*card);
    return column;
}

// The pointers lead into fields.cards, so they must be used before that list is replaced or
// modified. A card has to pass both the board's filter and the lane's project condition.
std::vector<const Card*> BoardModel::columnCards(CardStatus status, const ProjectFilter& lane) const
{
    // Sorted as pointers: the cards themselves would be moved card by card.
    std::vector<const Card*> shown;
    for (const Card& card : fields.cards) {
        if (card.status == status && fields.filter.matches(card, fields.tagIDsByCard.value(card.id))
            && lane.accepts(card))
            shown.push_back(&card);
    }
    const bool byPriority = fields.sortByPriority;
    // Being stable, the sort leaves cards with equal keys in the order of fields.cards, so they do
    // not swap places between calls.
    std::stable_sort(shown.begin(), shown.end(), [byPriority](const Card* a, const Card* b) {
        if (byPriority && a->priority != b->priority)
            return sortIndex(a->priority) < sortIndex(b->priority);
        return a->sortOrder < b->sortOrder;
    });
    return shown;
}

QList<Swimlane> BoardModel::swimlanes() const
{
    QSet<QString> projectIDs;
    bool anyWithoutProject = false;
    for (const Card& card : fields.cards) {
        if (!fields.filter.matches(card, fields.tagIDsByCard.value(card.id)))
            continue;
        if (card.projectID)
            projectIDs.insert(*card.projectID);
        else
            anyWithoutProject = true;
    }

    QList<Swimlane> lanes;
    // Walking the projects rather than the set gives the lanes the order of fields.projects, since
    // a QSet has none of its own.
    for (const Project& project : fields.projects) {
        if (projectIDs.contains(project.id))
            lanes.append(Swimlane {project});
    }
    if (anyWithoutProject)
        lanes.append(Swimlane {std::nullopt});
    return lanes;
}

QList<Card> BoardModel::dueSoonCards(const QDateTime& now) const
{
    // A copy with all statuses visible: hiding a column does not hide its deadlines, while the
    // project, tag, priority and text conditions still apply.
    BoardFilter everyStatus = fields.filter;
    everyStatus.visibleStatuses = BoardFilter::allStatuses();
    // Day boundaries of the user's calendar: whole days between the two dates, whatever the clock changes.
    const QTimeZone zone = platformServices.timeZone();
    const QDate today = now.toTimeZone(zone).date();

    QList<Card> due;
    for (const Card& card : fields.cards) {
        if (!card.deadline || card.status == CardStatus::complete)
            continue;
        const QDate day = card.deadline->toDateTime().toTimeZone(zone).date();
        // With today the 10th, a deadline on the 17th is 7 days away and stays, the 18th is
        // dropped, and the 3rd gives -7 and stays as overdue. An invalid date is not filtered out
        // here.
        if (today.isValid() && day.isValid() && today.daysTo(day) > dueSoonDays)
            continue;
        if (everyStatus.matches(card, fields.tagIDsByCard.value(card.id)))
            due.append(card);
    }
    std::stable_sort(due.begin(), due.end(), [](const Card& a, const Card& b) { return *a.deadline < *b.deadline; });
    return due;
}

} // namespace plenko
