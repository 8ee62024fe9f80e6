#include "board/BoardModel.h"

#include "board/ShownComparison.h"
#include "core/ObservedField.h"
#include "finder/FinderTagMirror.h"

#include <QPointer>
#include <QPromise>
#include <QThreadPool>
#include <QtConcurrent>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <memory>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace plenko {

namespace {

// What the load's background step hands back: the resolutions of the first read's cards, how that read and
// those resolutions compare with what the board showed when the load began, and the places of the cards whose
// resolutions need writing back.
struct Resolved {
    ResolutionsByCard resolutions;
    ShownComparison asShown;
    QList<qsizetype> writeBacks;
};

// The change rule, with the answer of a comparison made elsewhere between value and compared, a value the field
// held: while the field still holds that very value, the answer stands and nothing is compared here.
template <typename T, typename Signal>
void assignCompared(BoardModel* model, T& field, const T& value, const T& compared, bool equal, Signal changed)
{
    if (!field.isSharedWith(compared)) {
        assignObserved(model, field, value, changed);
        return;
    }
    if (equal)
        return;
    field = value;
    Q_EMIT(model->*changed)();
}

// Lets the load's own copies of the board's lists go on the global thread pool, so that freeing thousands of
// cards does not hold up the main thread. What the board still holds is merely shared with them. The pool's
// threads built those lists, in the allocator's arenas of their own, which keep what is freed there: given back
// to the system afterwards, the memory of a board that is loaded again and again stays that of one load.
template <typename... Values>
void releaseInBackground(Values... values)
{
    auto release = [doomed = std::make_tuple(std::move(values)...)]() mutable {
        {
            [[maybe_unused]] const auto gone = std::move(doomed);
        }
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    };
    QThreadPool::globalInstance()->start(std::move(release));
}

} // namespace

QCoro::Task<> BoardModel::loadAfter(QPointer<BoardModel> model, Turn turn)
{
    if (!turn.previous().isFinished())
        co_await turn.previous();
    if (!model)
        co_return;
    co_await model->load();
}

QCoro::Task<> BoardModel::reload()
{
    loadRequested = true;
    Turn turn = Turn::take(loadChain);
    const QFuture<void> finished = turn.ended();
    // Runs to its end whether or not anybody waits for it.
    loadAfter(QPointer<BoardModel>(this), std::move(turn));
    if (!finished.isFinished())
        co_await finished;
}

QCoro::Task<> BoardModel::applicationDidBecomeActive()
{
    if (isLoading())
        co_return;
    co_await reload();
}

QCoro::Task<> BoardModel::load()
{
    QPointer<BoardModel> self(this);
    const std::shared_ptr<Database> database = plenkoServices.database;
    setLoading(true);
    bool cardsRead = false;
    try {
        // What the board shows comes back where the rows still hold it, shared rather than decoded anew.
        QCoro::Task<CardRead> reading = database->readCards(fields.cards);
        CardRead firstRead = co_await std::move(reading);
        if (!self)
            co_return;
        cardsRead = true;
        cardsUnread = nullptr;
        const QList<Card>& firstCards = firstRead.cards;

        // Off the main thread: bookmarks and folder probes may be slow on removable or network volumes. Each
        // card is compared with what the board shows and checked for a write-back as it is resolved, so that
        // neither the assignments nor the write-back need walk the cards again; and what the shown resolutions
        // found is taken where the bookmarks still lead there.
        QList<Card> shownCards = fields.cards;
        ResolutionsByCard shownResolutions = fields.resolutions;
        auto resolve = [files = platformServices.files, firstCards, shownCards, shownResolutions] {
            Resolved done;
            ShownComparison::Walk shown(firstCards, shownCards);
            const auto needsWriteBack = std::make_unique<bool[]>(static_cast<std::size_t>(firstCards.size()));
            auto inspect = [&](qsizetype i, const CardResolution& resolution, bool asShown) {
                shown.visit(i, asShown);
                needsWriteBack[static_cast<std::size_t>(i)] = resolution.needsWriteBack(firstCards.at(i));
            };
            done.resolutions = CardResolution::resolveAll(files, firstCards, shownResolutions, inspect);
            done.asShown = shown.result(done.resolutions, shownResolutions);
            for (qsizetype i = 0; i < firstCards.size(); ++i) {
                if (needsWriteBack[static_cast<std::size_t>(i)])
                    done.writeBacks.append(i);
            }
            return done;
        };
        QFuture<Resolved> resolving = QtConcurrent::run(std::move(resolve));
        Resolved done = co_await resolving;
        resolving = {};
        if (!self)
            co_return;
        const ResolutionsByCard& resolved = done.resolutions;
        assignCompared(this, fields.cards, firstCards, shownCards, done.asShown.cardsEqual, &BoardModel::cardsChanged);
        assignCompared(this, fields.resolutions, resolved, shownResolutions, done.asShown.resolutionsEqual,
            &BoardModel::resolutionsChanged);
        QList<Card> firstAssigned = fields.cards;

        const QList<Project> projects = co_await database->fetchProjects();
        if (!self)
            co_return;
        setProjects(projects);

        const QList<Tag> tags = co_await database->fetchTags();
        if (!self)
            co_return;
        setTags(tags);

        const TagIDsByCard tagIDs = co_await database->fetchTagIDsByCard();
        if (!self)
            co_return;
        setTagIDsByCard(tagIDs);

        const ChecklistProgressByCard progress = co_await database->checklistProgress();
        if (!self)
            co_return;
        setChecklistProgress(progress);
        setErrorMessage(std::nullopt);

        // Skips a card whose bookmark changed since it was resolved (a relink or locate in between).
        // Both reuse the first read's rows while nothing has written since.
        QCoro::Task<> writingBack = database->applyResolutions(resolved, firstRead, done.writeBacks);
        co_await std::move(writingBack);
        if (!self)
            co_return;

        QList<Card> writtenBack = co_await database->fetchCards(firstRead);
        if (!self)
            co_return;
        // The first read's own rows equal what their assignment left in the field.
        if (writtenBack.isSharedWith(firstCards))
            assignCompared(this, fields.cards, writtenBack, firstAssigned, true, &BoardModel::cardsChanged);
        else
            setCards(writtenBack);

        QList<Card> toTag = fields.cards;
        const bool tagsChanged = co_await mirror->sync(toTag, resolved, false);
        if (!self)
            co_return;
        if (tagsChanged) {
            const QList<Card> tagged = co_await database->fetchCards();
            if (!self)
                co_return;
            setCards(tagged);
        }
        releaseInBackground(std::move(firstRead), std::move(done), std::move(shownCards), std::move(shownResolutions),
            std::move(firstAssigned), std::move(writtenBack), std::move(toTag));
    } catch (...) {
        if (!self)
            co_return;
        if (!cardsRead)
            cardsUnread = std::current_exception();
        report(std::current_exception());
    }

    const QList<Card>& loaded = fields.cards;
    if (fields.selectedCardID && std::none_of(loaded.cbegin(), loaded.cend(), [&](const Card& card) {
            return card.id == *fields.selectedCardID;
        })) {
        setSelectedCardID(std::nullopt);
    }
    setLoading(false);
}

QCoro::Task<bool> BoardModel::writeThenReload(QCoro::Task<> write)
{
    QPointer<BoardModel> self(this);
    std::exception_ptr failure;
    try {
        co_await std::move(write);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return !failure;
    if (failure) {
        report(failure);
        co_return false;
    }
    co_await reload();
    co_return true;
}

} // namespace plenko
