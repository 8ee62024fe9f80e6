/*
 * Holds the board's state in one struct, fields, and passes each change on as a Qt signal. Values
 * come in through the setters, which hand them to assignObserved, or through replaceResolution,
 * which edits one map entry in place. The lookups read the same fields afresh on each call and
 * join them by identifier, so they cache nothing and return copies. Failures go through report
 * into the log and errorMessage.
 */
#include "board/BoardModel.h"

#include "board/BoardLog.h"
#include "core/Error.h"
#include "core/ObservedField.h"
#include "finder/FinderTagMirror.h"
#include "time/TimerModel.h"

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace plenko {

// The mirror is built from the members, because the parameters have been moved from by then. This
// relies on plenkoServices and platformServices being declared ahead of mirror. The preferences
// pointer is dereferenced here, so it must not be null.
BoardModel::BoardModel(PlenkoServices services, TimerModel& timer, BoardPlatform platform, QObject* parent)
    : QObject(parent)
    , plenkoServices(std::move(services))
    , timerModel(&timer)
    , platformServices(std::move(platform))
    , mirror(std::make_unique<FinderTagMirror>(
          plenkoServices, *platformServices.preferences, platformServices.attributes, platformServices.files))
{
#if defined(__GLIBC__)
    // A load builds lists of megabytes. Once the first of them is freed, glibc would serve blocks of that size
    // from its arenas rather than map them, and a board loaded again and again would keep the arenas' holes
    // between them: held at its default, every such block is mapped and given back when freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

// Defined here, where FinderTagMirror is a complete type: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
BoardModel::~BoardModel() = default;

// The setters share one shape: field, new value, signal. The signals all have the same type, so a
// mismatched one would still compile and wake the wrong listeners.
void BoardModel::setCards(const QList<Card>& cards)
{
    assignObserved(this, fields.cards, cards, &BoardModel::cardsChanged);
}

void BoardModel::setProjects(const QList<Project>& projects)
{
    assignObserved(this, fields.projects, projects, &BoardModel::projectsChanged);
}

void BoardModel::setTags(const QList<Tag>& tags)
{
    assignObserved(this, fields.tags, tags, &BoardModel::tagsChanged);
}

// Set apart from the tags, so between the two calls the identifiers here may name tags that the
// list lacks; tagsForCard leaves those out.
void BoardModel::setTagIDsByCard(const TagIDsByCard& tagIDs)
{
    assignObserved(this, fields.tagIDsByCard, tagIDs, &BoardModel::tagIDsByCardChanged);
}

void BoardModel::setChecklistProgress(const ChecklistProgressByCard& progress)
{
    assignObserved(this, fields.checklistProgress, progress, &BoardModel::checklistProgressChanged);
}

// Replaces the whole map, including entries that replaceResolution put in.
void BoardModel::setResolutions(const ResolutionsByCard& resolutions)
{
    assignObserved(this, fields.resolutions, resolutions, &BoardModel::resolutionsChanged);
}

void BoardModel::setLoading(bool loading)
{
    assignObserved(this, fields.isLoading, loading, &BoardModel::isLoadingChanged);
}

void BoardModel::setErrorMessage(const std::optional<QString>& message)
{
    assignObserved(this, fields.errorMessage, message, &BoardModel::errorMessageChanged);
}

void BoardModel::setFilter(const BoardFilter& filter)
{
    assignObserved(this, fields.filter, filter, &BoardModel::filterChanged);
}

void BoardModel::setGroupByProject(bool group)
{
    assignObserved(this, fields.groupByProject, group, &BoardModel::groupByProjectChanged);
}

void BoardModel::setSortByPriority(bool sort)
{
    assignObserved(this, fields.sortByPriority, sort, &BoardModel::sortByPriorityChanged);
}

// The identifier is not checked against the cards; selectedCard copes with one that matches none.
void BoardModel::setSelectedCardID(const std::optional<QString>& cardID)
{
    assignObserved(this, fields.selectedCardID, cardID, &BoardModel::selectedCardIDChanged);
}

void BoardModel::setPendingFileDrops(const QList<PendingFileDrop>& drops)
{
    assignObserved(this, fields.pendingFileDrops, drops, &BoardModel::pendingFileDropsChanged);
}

void BoardModel::setMode(BoardMode mode)
{
    assignObserved(this, fields.mode, mode, &BoardModel::modeChanged);
}

void BoardModel::setManagingTaxonomy(bool managing)
{
    assignObserved(this, fields.isManagingTaxonomy, managing, &BoardModel::isManagingTaxonomyChanged);
}

void BoardModel::setBriefingCopiedAt(const std::optional<QDateTime>& at)
{
    assignObserved(this, fields.briefingCopiedAt, at, &BoardModel::briefingCopiedAtChanged);
}

void BoardModel::replaceResolution(const QString& cardID, CardResolution resolution)
{
    // Overwrites the entry the card already has, so a card keeps at most one resolution.
    fields.resolutions.insert(cardID, std::move(resolution));
    Q_EMIT resolutionsChanged();
}

std::optional<Card> BoardModel::selectedCard() const
{
    if (!fields.selectedCardID)
        return std::nullopt;
    const auto found = std::find_if(fields.cards.cbegin(), fields.cards.cend(),
        [&](const Card& card) { return card.id == *fields.selectedCardID; });
    // The selection can outlast its card, since setCards leaves it alone.
    if (found == fields.cards.cend())
        return std::nullopt;
    return *found;
}

std::optional<QUrl> BoardModel::resolution(const Card& card) const
{
    const auto entry = fields.resolutions.constFind(card.id);
    // The end test must come first, as the second test dereferences the entry.
    if (entry == fields.resolutions.constEnd() || entry->availability != CardResolution::Availability::available)
        return std::nullopt;
    return entry->locationURL;
}

std::optional<Project> BoardModel::project(const Card& card) const
{
    if (!card.projectID)
        return std::nullopt;
    const auto found = std::find_if(fields.projects.cbegin(), fields.projects.cend(),
        [&](const Project& project) { return project.id == *card.projectID; });
    if (found == fields.projects.cend())
        return std::nullopt;
    return *found;
}

QList<Tag> BoardModel::tagsForCard(const Card& card) const
{
    // A card without an entry gets an empty set, hence an empty list. Walking the tags rather than
    // this unordered set fixes the order: tags A, B, C with C and A attached give A, C.
    const QSet<QString> attached = fields.tagIDsByCard.value(card.id);
    QList<Tag> result;
    for (const Tag& tag : fields.tags) {
        if (attached.contains(tag.id))
            result.append(tag);
    }
    return result;
}

OpenPanel::Request BoardModel::makeOpenPanel(QString prompt, QString message, std::optional<QUrl> directoryURL)
{
    OpenPanel::Request request;
    request.prompt = std::move(prompt);
    request.message = std::move(message);
    request.directoryURL = std::move(directoryURL);
    request.allowsMultipleSelection = false;
    return request;
}

void BoardModel::report(const std::exception_ptr& failure)
{
    // A repeat of the same failure is logged again, though errorMessage then stays equal and does
    // not notify.
    qCWarning(boardLog).noquote() << describeForLog(failure);
    setErrorMessage(describe(failure));
}

} // namespace plenko
