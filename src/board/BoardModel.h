#pragma once

#include "board/BoardFilter.h"
#include "board/BoardMode.h"
#include "board/BoardPlatform.h"
#include "board/DroppedItems.h"
#include "board/PendingFileDrop.h"
#include "board/Swimlane.h"
#include "core/Turn.h"
#include "desktop/OpenPanel.h"
#include "storage/Card.h"
#include "storage/CardResolution.h"
#include "storage/CardStatus.h"
#include "storage/ChecklistProgress.h"
#include "storage/PlenkoServices.h"
#include "storage/Priority.h"
#include "storage/Project.h"
#include "storage/Tag.h"
#include "storage/Timestamp.h"

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace plenko {

class FinderTagMirror;
class TimerModel;

using TagIDsByCard = QHash<QString, QSet<QString>>;
using ChecklistProgressByCard = QHash<QString, ChecklistProgress>;
using ResolutionsByCard = QHash<QString, CardResolution>;

// The board: every tracked card with what the window shows of it, the user's view choices, and every
// operation on cards, projects and tags. Main thread only. Each field is a property whose setter compares
// before it notifies; the in-place edits (replaceResolution, editFilter) notify without comparing.
// Operations never throw: a failure lands in errorMessage. After each of their waits the model may be gone.
class BoardModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<plenko::Card> cards READ cards NOTIFY cardsChanged)
    Q_PROPERTY(QList<plenko::Project> projects READ projects NOTIFY projectsChanged)
    Q_PROPERTY(QList<plenko::Tag> tags READ tags NOTIFY tagsChanged)
    Q_PROPERTY(plenko::TagIDsByCard tagIDsByCard READ tagIDsByCard NOTIFY tagIDsByCardChanged)
    Q_PROPERTY(plenko::ChecklistProgressByCard checklistProgress READ checklistProgress NOTIFY checklistProgressChanged)
    Q_PROPERTY(plenko::ResolutionsByCard resolutions READ resolutions NOTIFY resolutionsChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(std::optional<QString> errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(plenko::BoardFilter filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(bool groupByProject READ groupByProject WRITE setGroupByProject NOTIFY groupByProjectChanged)
    Q_PROPERTY(bool sortByPriority READ sortByPriority WRITE setSortByPriority NOTIFY sortByPriorityChanged)
    Q_PROPERTY(
        std::optional<QString> selectedCardID READ selectedCardID WRITE setSelectedCardID NOTIFY selectedCardIDChanged)
    Q_PROPERTY(QList<plenko::PendingFileDrop> pendingFileDrops READ pendingFileDrops WRITE setPendingFileDrops NOTIFY
            pendingFileDropsChanged)
    Q_PROPERTY(plenko::BoardMode mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(
        bool isManagingTaxonomy READ isManagingTaxonomy WRITE setManagingTaxonomy NOTIFY isManagingTaxonomyChanged)
    Q_PROPERTY(std::optional<QDateTime> briefingCopiedAt READ briefingCopiedAt WRITE setBriefingCopiedAt NOTIFY
            briefingCopiedAtChanged)

public:
    // Where a reordering command moves a card within its visible column.
    enum class CardMove { top, up, down, bottom };

    // Starts nothing: no load, no task, no database access. Creates the board's own Finder tag mirror
    // over the platform's preferences, attributes and files. The timer outlives the board.
    BoardModel(PlenkoServices services, TimerModel& timer, BoardPlatform platform, QObject* parent = nullptr);
    ~BoardModel() override;

    const PlenkoServices& services() const { return plenkoServices; }
    TimerModel& timer() const { return *timerModel; }
    FinderTagMirror& tagMirror() const { return *mirror; }
    const BoardPlatform& platform() const { return platformServices; }

    // Every tracked card, ascending by sort order across all statuses, as the last load read them.
    const QList<Card>& cards() const { return fields.cards; }
    // By name, case-insensitively.
    const QList<Project>& projects() const { return fields.projects; }
    const QList<Tag>& tags() const { return fields.tags; }
    // A card without tags has no entry.
    const TagIDsByCard& tagIDsByCard() const { return fields.tagIDsByCard; }
    // A card without checklist items has no entry.
    const ChecklistProgressByCard& checklistProgress() const { return fields.checklistProgress; }
    const ResolutionsByCard& resolutions() const { return fields.resolutions; }
    bool isLoading() const { return fields.isLoading; }
    const std::optional<QString>& errorMessage() const { return fields.errorMessage; }
    const BoardFilter& filter() const { return fields.filter; }
    bool groupByProject() const { return fields.groupByProject; }
    bool sortByPriority() const { return fields.sortByPriority; }
    const std::optional<QString>& selectedCardID() const { return fields.selectedCardID; }
    const QList<PendingFileDrop>& pendingFileDrops() const { return fields.pendingFileDrops; }
    BoardMode mode() const { return fields.mode; }
    bool isManagingTaxonomy() const { return fields.isManagingTaxonomy; }
    const std::optional<QDateTime>& briefingCopiedAt() const { return fields.briefingCopiedAt; }

    // Each notifies only when the new value differs from the stored one.
    void setCards(const QList<Card>& cards);
    void setProjects(const QList<Project>& projects);
    void setTags(const QList<Tag>& tags);
    void setTagIDsByCard(const TagIDsByCard& tagIDs);
    void setChecklistProgress(const ChecklistProgressByCard& progress);
    void setResolutions(const ResolutionsByCard& resolutions);
    void setLoading(bool loading);
    void setErrorMessage(const std::optional<QString>& message);
    void setFilter(const BoardFilter& filter);
    void setGroupByProject(bool group);
    void setSortByPriority(bool sort);
    void setSelectedCardID(const std::optional<QString>& cardID);
    void setPendingFileDrops(const QList<PendingFileDrop>& drops);
    void setMode(BoardMode mode);
    void setManagingTaxonomy(bool managing);
    void setBriefingCopiedAt(const std::optional<QDateTime>& at);

    // In-place changes: they notify whether or not anything changed.
    void replaceResolution(const QString& cardID, CardResolution resolution);
    template <typename Edit>
    void editFilter(Edit&& edit)
    {
        edit(fields.filter);
        Q_EMIT filterChanged();
    }

    // The card of cards with the selected identifier; none when no card has it.
    std::optional<Card> selectedCard() const;
    // The card's folder, only while its resolution is available.
    std::optional<QUrl> resolution(const Card& card) const;
    // None when the card has no project or its project no longer exists.
    std::optional<Project> project(const Card& card) const;
    // The card's tags, in the order of tags.
    QList<Tag> tagsForCard(const Card& card) const;

    // A folder panel's settings, unshown, with single selection; the caller runs it with
    // platform().openPanel.
    static OpenPanel::Request makeOpenPanel(
        QString prompt, QString message, std::optional<QUrl> directoryURL = std::nullopt);

    // Loading.
    // Queues one full load behind those already queued and returns when it has finished. Errors of the
    // load land in errorMessage.
    QCoro::Task<> reload();
    // The application became active: reloads unless a load is running (that activation is dropped).
    QCoro::Task<> applicationDidBecomeActive();

    // Column lists: recomputed from the fields on every call, filtered.
    // The cards of one status in one lane (any when the board is not grouped), in display order.
    QList<Card> cardsInColumn(CardStatus status, const ProjectFilter& lane = ProjectFilter::any()) const;
    // The same as pointers into cards(), valid until the cards next change: a view that finds its column as it
    // shows it need copy none of them.
    std::vector<const Card*> columnCards(CardStatus status, const ProjectFilter& lane = ProjectFilter::any()) const;
    // One lane per project with a visible card, by project order, then the lane without a project.
    QList<Swimlane> swimlanes() const;
    // Cards not complete whose deadline is at most seven calendar days after now's day, or past; earliest
    // deadline first. Every status counts here, whatever the filter's statuses.
    QList<Card> dueSoonCards(const QDateTime& now) const;

    // Adding folders.
    QCoro::Task<> chooseFoldersToAdd();
    // Folders are added; files become pendingFileDrops, one per enclosing folder.
    QCoro::Task<> handleDroppedURLs(QList<QUrl> urls);
    // Adds, re-points or finds each folder's card, reloads once, reports the failures and selects the
    // first card of the batch. Batches run one after another, each after the one before has reloaded.
    QCoro::Task<> addFolders(QList<QUrl> folders);

    // Moving and dropping cards.
    // To the top of the new column; nothing when the card already has the status.
    QCoro::Task<> setStatus(CardStatus status, Card card);
    // Within the card's visible column; nothing while sortByPriority is on.
    QCoro::Task<> move(Card card, CardMove direction);
    // The lane the card is shown in.
    ProjectFilter lane(const Card& card) const;
    // A visible insertion index in the column of status and lane, as an index among every card of the
    // status in ascending sort order.
    qint64 absoluteIndex(qint64 visibleIndex, CardStatus status, const ProjectFilter& lane) const;
    // One repository move, then a reload.
    QCoro::Task<> moveCard(QString id, CardStatus status, qint64 index);
    // Moves the dragged cards to the visible position (and into the lane's project), then hands the dropped
    // file URLs to handleDroppedURLs. In a lane, a move that fails ends the drop there.
    QCoro::Task<> dropCards(DroppedItems items, CardStatus status, qint64 position, ProjectFilter lane);

    // Dropped files.
    // Asks for each pending drop's folder, adds it and puts the dropped files on its card's checklist.
    QCoro::Task<> resolvePendingFileDrops();

    // Folder actions.
    QCoro::Task<> revealInFinder(Card card);
    QCoro::Task<> copyBriefing(Card card);
    QCoro::Task<> locate(Card card);
    QCoro::Task<> removeFromBoard(Card card);
    QCoro::Task<> setMirrorStatusToFinderTags(bool enabled);
    void dismissError();

    // Card edits. Each writes what it is given, then reloads.
    QCoro::Task<> setProject(std::optional<QString> projectID, QString cardID);
    QCoro::Task<> setPriority(Priority priority, Card card);
    QCoro::Task<> setTitle(std::optional<QString> title, Card card);
    QCoro::Task<> setGoal(std::optional<QString> goal, Card card);
    QCoro::Task<> setDeadline(std::optional<Timestamp> deadline, Card card);
    QCoro::Task<> addTag(QString name, Card card);
    QCoro::Task<> removeTag(QString tagID, Card card);
    // The card's folder is lost: marked missing, or its resolution is unreachable.
    bool isStranded(const Card& card) const;

    // Projects and tags. Whether the project was stored.
    QCoro::Task<bool> createProject(QString name, QString color);
    QCoro::Task<> updateProject(Project project);
    QCoro::Task<> deleteProject(QString id);
    QCoro::Task<> setTagColor(QString color, QString tagID);
    QCoro::Task<> deleteTag(QString id);

Q_SIGNALS:
    void cardsChanged();
    void projectsChanged();
    void tagsChanged();
    void tagIDsByCardChanged();
    void checklistProgressChanged();
    void resolutionsChanged();
    void isLoadingChanged();
    void errorMessageChanged();
    void filterChanged();
    void groupByProjectChanged();
    void sortByPriorityChanged();
    void selectedCardIDChanged();
    void pendingFileDropsChanged();
    void modeChanged();
    void isManagingTaxonomyChanged();
    void briefingCopiedAtChanged();

private:
    // addFolders, queued behind the batches before it; the failure text it set, if any.
    QCoro::Task<std::optional<QString>> addFolderBatch(QList<QUrl> folders);
    QCoro::Task<std::optional<QString>> addFoldersNow(QList<QUrl> folders);
    // Finishes when the most recently queued batch has ended, its reload included.
    QFuture<void> addChain;

    // Puts the named files of folder on the card's checklist. The last failure text it set, if any.
    QCoro::Task<std::optional<QString>> addDroppedFiles(QStringList names, QUrl folder, Card card);

    // The load pipeline; only the chained task of reload runs it.
    QCoro::Task<> load();
    // The chained task: waits for the previous load, then loads while the model is still there. Holds
    // the model only weakly; its turn ends, letting the next load start, when it does.
    static QCoro::Task<> loadAfter(QPointer<BoardModel> model, Turn turn);

    // The pattern of every edit: awaits the write; on success awaits a reload, on failure stores the
    // error's description and does not reload. True when the write succeeded. Name the write before
    // passing it (see Database::run).
    QCoro::Task<bool> writeThenReload(QCoro::Task<> write);
    // Stores the failure's readable description in errorMessage.
    void report(const std::exception_ptr& failure);

    struct Fields {
        QList<Card> cards;
        QList<Project> projects;
        QList<Tag> tags;
        TagIDsByCard tagIDsByCard;
        ChecklistProgressByCard checklistProgress;
        ResolutionsByCard resolutions;
        bool isLoading = false;
        std::optional<QString> errorMessage;
        BoardFilter filter;
        bool groupByProject = false;
        bool sortByPriority = false;
        std::optional<QString> selectedCardID;
        QList<PendingFileDrop> pendingFileDrops;
        BoardMode mode = BoardMode::board;
        bool isManagingTaxonomy = false;
        std::optional<QDateTime> briefingCopiedAt;
    };

    const PlenkoServices plenkoServices;
    TimerModel* const timerModel;
    const BoardPlatform platformServices;
    const std::unique_ptr<FinderTagMirror> mirror;
    Fields fields;
    // Finishes when the most recently queued load has ended; absent until the first reload.
    QFuture<void> loadChain;
    // Whether any load was asked for: until then the board holds none of the stored cards.
    bool loadRequested = false;
    // Why the latest load could not read the cards; none once one could. Meanwhile the board does not know
    // which folders it tracks.
    std::exception_ptr cardsUnread;
};

} // namespace plenko
