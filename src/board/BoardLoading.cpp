#include "board/BoardModel.h"

#include "finder/FinderTagMirror.h"

#include <QPointer>
#include <QPromise>
#include <QtConcurrent>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <utility>

namespace plenko {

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
    try {
        const QList<Card> firstCards = co_await database->fetchCards();
        if (!self)
            co_return;

        // Off the main thread: bookmarks and folder probes may be slow on removable or network volumes.
        auto resolve
            = [files = platformServices.files, firstCards] { return CardResolution::resolveAll(files, firstCards); };
        const QFuture<ResolutionsByCard> resolving = QtConcurrent::run(std::move(resolve));
        const ResolutionsByCard resolved = co_await resolving;
        if (!self)
            co_return;
        setCards(firstCards);
        setResolutions(resolved);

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
        co_await database->applyResolutions(resolved);
        if (!self)
            co_return;

        const QList<Card> writtenBack = co_await database->fetchCards();
        if (!self)
            co_return;
        setCards(writtenBack);

        const QList<Card> toTag = fields.cards;
        const bool tagsChanged = co_await mirror->sync(toTag, resolved, false);
        if (!self)
            co_return;
        if (tagsChanged) {
            const QList<Card> tagged = co_await database->fetchCards();
            if (!self)
                co_return;
            setCards(tagged);
        }
    } catch (...) {
        if (!self)
            co_return;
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
