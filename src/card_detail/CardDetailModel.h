#pragma once

#include "desktop/Workspace.h"
#include "storage/Card.h"
#include "storage/ChecklistItem.h"
#include "storage/FilePlatform.h"
#include "storage/FolderEntry.h"
#include "storage/PlenkoServices.h"
#include "storage/SecurityScopedBookmark.h"
#include "storage/TimeSession.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

namespace plenko {

// The detail of one card: its stored row, its folder with the folder's top level, its checklist and its
// sessions. While it shows a card it keeps the card's folder in scope. Main thread only; each field is a
// property whose setter compares before it notifies. Nothing here throws: failures land in errorMessage.
// After each wait of its coroutines the model may be gone.
class CardDetailModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::optional<plenko::Card> card READ card NOTIFY cardChanged)
    Q_PROPERTY(std::optional<QUrl> folderURL READ folderURL NOTIFY folderURLChanged)
    Q_PROPERTY(QList<plenko::FolderEntry> entries READ entries NOTIFY entriesChanged)
    Q_PROPERTY(QList<plenko::ChecklistItem> items READ items NOTIFY itemsChanged)
    Q_PROPERTY(std::optional<QString> errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(qint64 newFileCount READ newFileCount NOTIFY newFileCountChanged)
    Q_PROPERTY(QList<plenko::TimeSession> sessions READ sessions NOTIFY sessionsChanged)
    Q_PROPERTY(
        std::optional<QString> selectedItemID READ selectedItemID WRITE setSelectedItemID NOTIFY selectedItemIDChanged)
    Q_PROPERTY(std::optional<QUrl> previewURL READ previewURL WRITE setPreviewURL NOTIFY previewURLChanged)
    Q_PROPERTY(bool didFindFolderUnreadable READ didFindFolderUnreadable WRITE setDidFindFolderUnreadable NOTIFY
            didFindFolderUnreadableChanged)

public:
    // Starts nothing and reads nothing. The files are those the card's and the checklist's bookmarks
    // lead into; the workspace opens and reveals checklist files.
    explicit CardDetailModel(PlenkoServices services, FilePlatform files = FilePlatform::system(),
        std::shared_ptr<Workspace> workspace = std::make_shared<DesktopWorkspace>(), QObject* parent = nullptr);
    ~CardDetailModel() override;

    const PlenkoServices& services() const { return plenkoServices; }

    // The card as the last load read it.
    const std::optional<Card>& card() const { return fields.card; }
    // The card's folder, when the last load found it available.
    const std::optional<QUrl>& folderURL() const { return fields.folderURL; }
    // The folder's visible top level, folders first.
    const QList<FolderEntry>& entries() const { return fields.entries; }
    // Ascending by sort order.
    const QList<ChecklistItem>& items() const { return fields.items; }
    const std::optional<QString>& errorMessage() const { return fields.errorMessage; }
    bool isLoading() const { return fields.isLoading; }
    // How many more files the folder's top level holds than at the card's previous load.
    qint64 newFileCount() const { return fields.newFileCount; }
    // Newest start first.
    const QList<TimeSession>& sessions() const { return fields.sessions; }
    const std::optional<QString>& selectedItemID() const { return fields.selectedItemID; }
    // The file to preview while set; the view that shows it clears it when it closes.
    const std::optional<QUrl>& previewURL() const { return fields.previewURL; }
    bool didFindFolderUnreadable() const { return fields.didFindFolderUnreadable; }
    // The scope held on folderURL; present exactly when folderURL is, once a load has finished.
    const SecurityScopedBookmark::ScopedAccess* access() const { return folderAccess.get(); }

    // What the views may assign; each notifies only on a change.
    void setSelectedItemID(const std::optional<QString>& itemID);
    void setPreviewURL(const std::optional<QUrl>& url);
    void setDidFindFolderUnreadable(bool unreadable);

    // Shows the card (normally the board's copy of it): its stored row, folder, checklist, sessions and
    // new files. Never fails. False when a later load overtook this one: its remaining results were
    // dropped, and the later load's are shown.
    QCoro::Task<bool> load(Card card);

    // The message for a folder that could not be listed, or whose file count could not be stored.
    static QString folderErrorMessage(const std::exception_ptr& error, const QUrl& folder);

    // Checklist (items are matched to folder entries by name only).
    bool isOnChecklist(const FolderEntry& entry) const;
    QCoro::Task<> addToChecklist(FolderEntry entry);
    // Stores the negation of the given copy's done flag.
    QCoro::Task<> toggleDone(ChecklistItem item);
    QCoro::Task<> removeFromChecklist(ChecklistItem item);

    // Sessions.
    // Seconds over the sessions that have ended.
    double totalTrackedSeconds() const;
    // A hand-entered session; both times are floored to the second.
    QCoro::Task<> addSession(QDateTime start, QDateTime end);
    // Writes the session's start, end and note.
    QCoro::Task<> updateSession(TimeSession session);
    // True when the session's row was deleted (the re-read may still have failed).
    QCoro::Task<bool> deleteSession(TimeSession session);

    // Checklist files. An item whose bookmark no longer resolves previews as nothing, and is neither
    // opened nor revealed.
    void previewSelectedItem();
    void preview(const ChecklistItem& item);
    void open(const ChecklistItem& item);
    void revealInFinder(const ChecklistItem& item);

    void dismissError();

    static QString sessionOrderText() { return QStringLiteral("A session has to end after it starts."); }
    static QString sessionDeletedText() { return QStringLiteral("That session has already been deleted."); }

Q_SIGNALS:
    void cardChanged();
    void folderURLChanged();
    void entriesChanged();
    void itemsChanged();
    void errorMessageChanged();
    void isLoadingChanged();
    void newFileCountChanged();
    void sessionsChanged();
    void selectedItemIDChanged();
    void previewURLChanged();
    void didFindFolderUnreadableChanged();

private:
    void setCard(const std::optional<Card>& card);
    void setFolderURL(const std::optional<QUrl>& url);
    void setEntries(const QList<FolderEntry>& entries);
    void setItems(const QList<ChecklistItem>& items);
    void setErrorMessage(const std::optional<QString>& message);
    void setLoading(bool loading);
    void setNewFileCount(qint64 count);
    void setSessions(const QList<TimeSession>& sessions);
    void report(const std::exception_ptr& failure);

    // Whether the load with this number is still the newest one.
    bool isCurrent(quint64 load) const { return load == loadsStarted; }
    // The last step of a load: flags the checklist items whose files have gone, and clears the flag of
    // those that are back. False when the model went or a later load began meanwhile.
    QCoro::Task<bool> markMissingItems(quint64 load);
    // Where the item's bookmark leads now; none when it does not resolve.
    std::optional<QUrl> resolve(const ChecklistItem& item) const;

    enum class List { checklist, sessions };
    // Reads the shown card's list again and stores it while that card is still shown. Throws.
    QCoro::Task<> reread(List list);
    // Awaits the write, then re-reads the list while a card is shown; a failure of either lands in
    // errorMessage. True when the write succeeded. Name the write before passing it (see Database::run).
    QCoro::Task<bool> writeThenReread(QCoro::Task<> write, List list);

    struct Fields {
        std::optional<Card> card;
        std::optional<QUrl> folderURL;
        QList<FolderEntry> entries;
        QList<ChecklistItem> items;
        std::optional<QString> errorMessage;
        bool isLoading = false;
        qint64 newFileCount = 0;
        QList<TimeSession> sessions;
        std::optional<QString> selectedItemID;
        std::optional<QUrl> previewURL;
        bool didFindFolderUnreadable = false;
    };

    const PlenkoServices plenkoServices;
    const FilePlatform files;
    const std::shared_ptr<Workspace> workspace;
    Fields fields;
    std::unique_ptr<SecurityScopedBookmark::ScopedAccess> folderAccess;
    // Numbers the loads, so that one overtaken by a later load leaves the model to that one.
    quint64 loadsStarted = 0;
};

} // namespace plenko
