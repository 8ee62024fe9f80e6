/*
 * Decides whether a card passes the board's filter: project, tags, priority, status and search
 * text must all accept it. An empty set of tags or priorities and a blank search accept every
 * card, but an empty set of visible statuses accepts none.
 */
#include "board/BoardFilter.h"

namespace plenko {

namespace {

// Case and diacritics folded away, so that "resume" finds "Résumé".
QString folded(const QString& text)
{
    // Decomposing splits "é" into "e" and a combining mark, which the loop can then drop.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString result;
    result.reserve(decomposed.size());
    for (QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            result.append(c);
    }
    return result.toCaseFolded();
}

bool searchHolds(const QString& searchText, const Card& card)
{
    const QString wanted = searchText.trimmed();
    if (wanted.isEmpty())
        return true;
    QString searched;
    // The fields are joined by spaces, so a search can span them: "tax 2024" finds title "Tax"
    // with name "2024".
    if (card.title)
        searched = *card.title + u' ';
    searched += card.displayName + u' ' + card.displayPath;
    return folded(searched).contains(folded(wanted));
}

} // namespace

bool ProjectFilter::accepts(const Card& card) const
{
    switch (kind) {
    case Kind::any:
        return true;
    case Kind::unassigned:
        return !card.projectID.has_value();
    case Kind::project:
        return card.projectID == projectID;
    }
    return false;
}

QSet<CardStatus> BoardFilter::allStatuses()
{
    const auto& statuses = allCases<CardStatus>();
    return QSet<CardStatus>(statuses.begin(), statuses.end());
}

bool BoardFilter::matches(const Card& card, const QSet<QString>& cardTagIDs) const
{
    if (!project.accepts(card))
        return false;
    // The card must carry all the wanted tags; with fewer tags than wanted it cannot, which the
    // size test settles first.
    if (!tagIDs.isEmpty() && (cardTagIDs.size() < tagIDs.size() || !cardTagIDs.contains(tagIDs)))
        return false;
    if (!priorities.isEmpty() && !priorities.contains(card.priority))
        return false;
    if (!visibleStatuses.contains(card.status))
        return false;
    return searchHolds(searchText, card);
}

} // namespace plenko
