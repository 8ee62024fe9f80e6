// The checklist, session and file operations of the card detail.

#include "card_detail/CardDetailModel.h"

#include "card_detail/CardDetailLog.h"
#include "core/Error.h"
#include "core/SaturatingArithmetic.h"
#include "storage/BookmarkError.h"
#include "storage/Identifier.h"
#include "storage/RepositoryError.h"

#include <QPointer>

#include <algorithm>

namespace plenko {

namespace {

// Wraps the insert as a plain task that writeThenReread can await. Its parameters are held by
// value in the coroutine, so the database outlives the insert even if the model goes.
QCoro::Task<> insertAtEnd(std::shared_ptr<Database> database, ChecklistItem item)
{
    co_await database->insertChecklistItemAtEnd(std::move(item));
}

} // namespace

bool CardDetailModel::isOnChecklist(const FolderEntry& entry) const
{
    // Names compare as text: the composed and decomposed spellings of one name are the same name.
    const QString name = entry.name.normalized(QString::NormalizationForm_C);
    // The comparison is case-sensitive: é as one code point equals e with a combining accent, but
    // Plan.txt and plan.txt differ.
    return std::any_of(fields.items.cbegin(), fields.items.cend(), [&name](const ChecklistItem& item) {
        return item.displayName.normalized(QString::NormalizationForm_C) == name;
    });
}

QCoro::Task<> CardDetailModel::reread(List list)
{
    // With no card shown there is no list to read, and the caller sees this as success.
    if (!fields.card)
        co_return;
    QPointer<CardDetailModel> self(this);
    // The ID is copied before the wait, so the result can be matched against the card shown when
    // it arrives. The match is by ID and not by load number, so a reload of the same card does not
    // discard it.
    const QString cardID = fields.card->id;
    const std::shared_ptr<Database> database = plenkoServices.database;
    // A load of another card may have come in between; its own reads fill the lists then.
    const auto stillShown = [&self, &cardID] { return self && self->fields.card && self->fields.card->id == cardID; };
    if (list == List::checklist) {
        const QList<ChecklistItem> items = co_await database->checklistItems(cardID);
        if (stillShown())
            self->setItems(items);
    } else {
        const QList<TimeSession> sessions = co_await database->fetchSessions(cardID);
        if (stillShown())
            self->setSessions(sessions);
    }
}

// Shared by the checklist changes, adding a session and deleting one. The write and the read have
// separate handlers because only the write decides the answer.
QCoro::Task<bool> CardDetailModel::writeThenReread(QCoro::Task<> write, List list)
{
    QPointer<CardDetailModel> self(this);
    try {
        co_await std::move(write);
    } catch (...) {
        if (self)
            self->report(std::current_exception());
        // A failed write skips the read, so the list stays as it was.
        co_return false;
    }
    try {
        // If this read fails after a successful write, the failure is reported but the answer is
        // still true. The view may then show the old list beside the message.
        if (self)
            co_await self->reread(list);
    } catch (...) {
        if (self)
            self->report(std::current_exception());
    }
    co_return true;
}

// Directories are passed over without a message. This does not ask isOnChecklist, so a second call
// with the same entry goes on to another insert under a new ID.
QCoro::Task<> CardDetailModel::addToChecklist(FolderEntry entry)
{
    if (entry.isDirectory || !fields.card)
        co_return;
    ChecklistItem item;
    item.id = newIdentifier();
    item.cardID = fields.card->id;
    item.displayName = entry.name;
    try {
        // Made under the scope held on the card's folder; the file itself gets none.
        item.bookmark = SecurityScopedBookmark::create(files, entry.url);
    } catch (const BookmarkError& error) {
        qCWarning(cardDetailLog).noquote()
            << QStringLiteral("Could not bookmark %1: %2")
                   .arg(entry.url.toLocalFile(), describeForLog(std::current_exception()));
        // Nothing has been awaited yet, so the model needs no liveness check here.
        setErrorMessage(error.description());
        co_return;
    }

    auto insert = insertAtEnd(plenkoServices.database, std::move(item));
    co_await writeThenReread(std::move(insert), List::checklist);
}

// Works from the copy it is given and not from the stored row: two calls with the same undone copy
// both write done.
QCoro::Task<> CardDetailModel::toggleDone(ChecklistItem item)
{
    auto write = plenkoServices.database->setChecklistItemDone(!item.isDone, item.id);
    co_await writeThenReread(std::move(write), List::checklist);
}

// Needs no card, since the item's ID is enough for the delete. A selection of the removed item is
// not cleared; previewSelectedItem then finds no match once the list is re-read.
QCoro::Task<> CardDetailModel::removeFromChecklist(ChecklistItem item)
{
    auto write = plenkoServices.database->deleteChecklistItem(item.id);
    co_await writeThenReread(std::move(write), List::checklist);
}

// Sessions of 30 minutes and 45 seconds beside one still running give 1800 + 45 = 1845; the
// running one has no end and adds nothing.
double CardDetailModel::totalTrackedSeconds() const
{
    double total = 0;
    for (const TimeSession& session : fields.sessions) {
        // The subtraction saturates on whole seconds before the result becomes a double, so
        // extreme dates cannot overflow it.
        if (session.endedAt)
            total += double(saturatingSubtract(session.endedAt->secsSinceEpoch(), session.startedAt.secsSinceEpoch()));
    }
    return total;
}

QCoro::Task<> CardDetailModel::addSession(QDateTime start, QDateTime end)
{
    // Compared as given, before both are floored.
    if (!(end > start)) {
        qCInfo(cardDetailLog).noquote() << QStringLiteral("Refused a session from %1 to %2, not after its start")
                                               .arg(start.toString(Qt::ISODate), end.toString(Qt::ISODate));
        setErrorMessage(sessionOrderText());
        co_return;
    }
    // The times are checked first, so a wrong pair is reported even when no card is shown.
    if (!fields.card)
        co_return;
    TimeSession session;
    session.id = newIdentifier();
    session.cardID = fields.card->id;
    session.startedAt = start;
    session.endedAt = Timestamp(end);
    session.source = TimeSession::Source::manual;
    session.confidence = 1.0;
    auto write = plenkoServices.database->insertSession(session);
    co_await writeThenReread(std::move(write), List::sessions);
}

// Keeps its own sequence because writeThenReread stops after a failed write, while here the list
// is read again either way.
QCoro::Task<> CardDetailModel::updateSession(TimeSession session)
{
    if (!fields.card)
        co_return;
    // A session without an end is refused too, so a running one cannot be edited through here.
    if (!session.endedAt || !(*session.endedAt > session.startedAt)) {
        qCInfo(cardDetailLog).noquote()
            << QStringLiteral("Refused an edit of session %1, which does not end after it starts").arg(session.id);
        setErrorMessage(sessionOrderText());
        co_return;
    }

    QPointer<CardDetailModel> self(this);
    const std::shared_ptr<Database> database = plenkoServices.database;
    std::optional<QString> failure;
    try {
        co_await database->updateSession(session);
    } catch (const RepositoryError& error) {
        qCWarning(cardDetailLog).noquote() << describeForLog(std::current_exception());
        // Only a missing row gets the deleted text; other repository failures keep their own
        // description.
        failure = error.kind == RepositoryError::Kind::notFound ? sessionDeletedText() : error.description();
    } catch (...) {
        qCWarning(cardDetailLog).noquote() << describeForLog(std::current_exception());
        failure = describe(std::current_exception());
    }
    // The handlers above only store the text, because the model may have gone during the write. It
    // is shown after this check.
    if (!self)
        co_return;
    if (failure)
        setErrorMessage(failure);

    // Re-read in every case, so that a session deleted meanwhile leaves the list; the write's message
    // is the one that stays.
    try {
        co_await reread(List::sessions);
    } catch (...) {
        // A message already on show is kept, whether it came from this write or from before; the
        // read's failure is then neither shown nor logged.
        if (self && !self->fields.errorMessage)
            self->report(std::current_exception());
    }
}

QCoro::Task<bool> CardDetailModel::deleteSession(TimeSession session)
{
    // False here means that no delete was attempted.
    if (!fields.card)
        co_return false;
    auto write = plenkoServices.database->deleteSession(session.id);
    co_return co_await writeThenReread(std::move(write), List::sessions);
}

// Only a BookmarkError counts as having no location; other exceptions pass on to the caller.
std::optional<QUrl> CardDetailModel::resolve(const ChecklistItem& item) const
{
    // A stale bookmark is made again inside a scope of its own; the new bytes are not kept.
    try {
        return SecurityScopedBookmark::resolve(files, item.bookmark).url;
    } catch (const BookmarkError&) {
        return std::nullopt;
    }
}

void CardDetailModel::previewSelectedItem()
{
    if (!fields.selectedItemID)
        return;
    // The selection is a bare ID that can outlive its item, so it is looked up in the current
    // list. Without a match previewURL keeps its value.
    const auto selected = std::find_if(fields.items.cbegin(), fields.items.cend(),
        [this](const ChecklistItem& item) { return item.id == *fields.selectedItemID; });
    if (selected == fields.items.cend())
        return;
    preview(*selected);
}

// A bookmark that does not resolve also clears the preview that was set before.
void CardDetailModel::preview(const ChecklistItem& item)
{
    // The preview reads the file under the scope held on the card's folder.
    setPreviewURL(resolve(item));
}

// When the bookmark does not resolve, nothing happens and errorMessage is left as it was.
void CardDetailModel::open(const ChecklistItem& item)
{
    if (const std::optional<QUrl> url = resolve(item))
        workspace->open(*url);
}

// Resolves the bookmark afresh, as open does, so a file that has moved is shown where its bookmark
// leads now.
void CardDetailModel::revealInFinder(const ChecklistItem& item)
{
    if (const std::optional<QUrl> url = resolve(item))
        workspace->activateFileViewerSelecting({*url});
}

} // namespace plenko
