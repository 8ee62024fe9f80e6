/*
 * Carries out the edits of a single card. Apart from adding a tag, each edit creates one database
 * write and hands it to writeThenReload; the loaded cards are not changed here. Adding a tag first
 * waits for the tag itself, because attaching it needs its id.
 */
#include "board/BoardModel.h"

#include <QPointer>

namespace plenko {

QCoro::Task<> BoardModel::setProject(std::optional<QString> projectID, QString cardID)
{
    QCoro::Task<> write = plenkoServices.database->setProject(std::move(projectID), std::move(cardID));
    co_await writeThenReload(std::move(write));
}

// The card is taken by value, as in the other edits: the coroutine keeps its own copy while
// suspended, whatever happens to the caller's.
QCoro::Task<> BoardModel::setPriority(Priority priority, Card card)
{
    QCoro::Task<> write = plenkoServices.database->setPriority(priority, card.id);
    co_await writeThenReload(std::move(write));
}

QCoro::Task<> BoardModel::setTitle(std::optional<QString> title, Card card)
{
    // The repository trims it and stores none when nothing is left.
    QCoro::Task<> write
        = plenkoServices.database->setCardText(std::move(title), Database::CardTextColumn::title, card.id);
    co_await writeThenReload(std::move(write));
}

// Shares its database call with setTitle; only the column differs.
QCoro::Task<> BoardModel::setGoal(std::optional<QString> goal, Card card)
{
    QCoro::Task<> write
        = plenkoServices.database->setCardText(std::move(goal), Database::CardTextColumn::goal, card.id);
    co_await writeThenReload(std::move(write));
}

QCoro::Task<> BoardModel::setDeadline(std::optional<Timestamp> deadline, Card card)
{
    QCoro::Task<> write = plenkoServices.database->setDeadline(deadline, card.id);
    co_await writeThenReload(std::move(write));
}

QCoro::Task<> BoardModel::addTag(QString name, Card card)
{
    QPointer<BoardModel> self(this);
    std::optional<Tag> tag;
    try {
        // The repository trims the name and matches it without regard to ASCII case.
        tag = co_await plenkoServices.database->findOrCreateTag(std::move(name));
    } catch (...) {
        // The failure is reported only while the board exists; either way nothing is attached.
        if (self)
            report(std::current_exception());
        co_return;
    }
    if (!self)
        co_return;
    // A second call of its own: a tag made above stays when attaching it fails.
    QCoro::Task<> attach = plenkoServices.database->attachTag(tag->id, card.id);
    co_await writeThenReload(std::move(attach));
}

QCoro::Task<> BoardModel::removeTag(QString tagID, Card card)
{
    QCoro::Task<> write = plenkoServices.database->detachTag(std::move(tagID), card.id);
    co_await writeThenReload(std::move(write));
}

// A card is stranded when it is marked missing or its resolution is unreachable. One with no
// resolution entry is not stranded by that alone. Adding a folder relies on this to relink a
// stranded card at the same path instead of inserting a second one.
bool BoardModel::isStranded(const Card& card) const
{
    if (card.isMissing)
        return true;
    const auto entry = fields.resolutions.constFind(card.id);
    return entry != fields.resolutions.constEnd() && entry->availability == CardResolution::Availability::unreachable;
}

} // namespace plenko
