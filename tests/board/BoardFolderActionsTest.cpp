#include "board/BoardModel.h"
#include "finder/FinderTagMirror.h"
#include "platform/ExtendedAttributes.h"
#include "platform/FinderTagList.h"
#include "platform/LinuxBookmarkService.h"
#include "platform/PlatformError.h"
#include "platform/XdgTagList.h"
#include "storage/CardBriefing.h"
#include "storage/SQLiteStatement.h"
#include "storage/SecurityScopedBookmark.h"
#include "support/BoardFixture.h"
#include "support/NotificationLog.h"
#include "support/Printers.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QUuid>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>

using namespace plenko;

namespace {

using Availability = CardResolution::Availability;

// Both tags come from the mirror's own function, so comparisons with them follow its wording. The
// removal test that uses real attributes spells the text out once, and would notice if it changed.
const QString notStartedTag = FinderTagMirror::statusTag(CardStatus::notStarted);
const QString inProgressTag = FinderTagMirror::statusTag(CardStatus::inProgress);

// The working-file block every briefing ends with.
const QString workingFile = QStringLiteral(
    "## Working file\n"
    "\n"
    "Keep a file called `plenko.md` at the root of the folder above, and update it as you work. Create it if it "
    "is not there. Plenko reads it to show progress on this card.\n"
    "\n"
    "- Tasks are GitHub-flavoured checkboxes as **top-level bullets**: `- [ ] not done`, `- [x] done`. Numbered "
    "lists are not read as tasks, and nothing inside a fenced code block is.\n"
    "- Tick a box when the task is genuinely finished, not when it is started.\n"
    "- Append notes under a `## Log` heading, newest last, each line starting with an ISO date.\n"
    "- Anything else you want to keep is fine anywhere in the file.\n"
    "\n"
    "Do not move, rename or delete anything else in the folder.\n"
    "\n"
    "````markdown\n"
    "# Short name for the work\n"
    "\n"
    "## Tasks\n"
    "- [x] Something finished\n"
    "- [ ] Something still open\n"
    "\n"
    "## Log\n"
    "- 2026-08-25 What changed and why.\n"
    "````");

// The real file system, except that chosen folders cannot be listed: a folder the application may look
// at but not read, as when no scope is held for it.
class UnlistableFileSystem final : public FileSystem {
public:
    // Entries must be in the form QDir::cleanPath gives, because list cleans its argument before
    // the lookup: an entry with a trailing slash would not match. The set may be filled after the
    // object has been handed to a board, and the next listing sees the change.
    QSet<QString> unlistable;

    // Status calls pass straight through, so a blocked folder still looks like an ordinary
    // existing folder. That is what lets a card resolve as available while its contents cannot be
    // read.
    StatResult status(const QString& path) const override { return real.status(path); }
    StatResult linkStatus(const QString& path) const override { return real.linkStatus(path); }
    QList<DirectoryEntry> list(const QString& path) const override
    {
        // Throws the same error type a real refused listing would be reported with, built from
        // EACCES, rather than returning an empty list, which would read as an empty folder.
        if (unlistable.contains(QDir::cleanPath(path)))
            throw PlatformError::fromErrno(EACCES);
        return real.list(path);
    }

private:
    LinuxFileSystem real;
};

// Everything about a folder and what it holds, except its Finder tags and its access times: names,
// types, modes, sizes, contents, modification times and every other extended attribute.
QStringList snapshot(const QString& root)
{
    // One line per path, so that a failed comparison of two snapshots points at the entry that
    // differs.
    QStringList lines;
    // The root is added by hand because the iterator yields what lies beneath it and not the
    // folder itself, whose own mode, time and attributes matter just as much.
    QStringList paths {root};
    // Hidden brings in names that start with a dot and System brings in special files and broken
    // links; without these flags a change to such an entry would go unnoticed.
    QDirIterator it(
        root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(it.next());
    // Directory iteration has no fixed order, so two snapshots of an unchanged folder could differ
    // without the sort.
    paths.sort();
    for (const QString& path : paths) {
        const QByteArray native = QFile::encodeName(path);
        // lstat describes a symbolic link itself and does not follow it, so a link swapped for its
        // target shows up as a different mode.
        struct stat status { };
        EXPECT_EQ(::lstat(native.constData(), &status), 0) << path.toStdString();
        // The octal mode includes the file type bits. The nanoseconds are not zero-padded, so 12 s
        // and 5 ns reads 12.5; each time still has its own text, which is enough for comparing. A
        // folder's modification time moves when an entry is added or removed, so even a file made
        // and deleted in between leaves a trace. The change time is left out because writing an
        // attribute, tags included, moves it.
        QString line = QDir(root).relativeFilePath(path) + QStringLiteral(" mode ") + QString::number(status.st_mode, 8)
            + QStringLiteral(" size ") + QString::number(status.st_size) + QStringLiteral(" mtime ")
            + QString::number(status.st_mtim.tv_sec) + u'.' + QString::number(status.st_mtim.tv_nsec);
        // Contents are hashed for regular files alone: a folder has no bytes to read, and opening
        // a pipe could block.
        if (S_ISREG(status.st_mode)) {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            line += QStringLiteral(" sha256 ")
                + QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
        }
        // The call fills the buffer with names that each end in a zero byte, and returns the
        // length used. A list too long for the buffer gives -1, which the expectation below
        // reports.
        QByteArray names(4096, '\0');
        const ssize_t length = ::llistxattr(native.constData(), names.data(), names.size());
        EXPECT_GE(length, 0) << path.toStdString();
        // A failure length of -1 is raised to 0, leaving no names to walk rather than a buffer
        // full of zero bytes.
        names.truncate(std::max<ssize_t>(length, 0));
        for (const QByteArray& name : names.split('\0')) {
            // The last name's closing zero makes split yield an empty piece at the end, hence the
            // isEmpty check. The two tag attributes are skipped because a removal is expected to
            // change them; the test compares those separately.
            if (name.isEmpty() || name == finderTagAttributeName || name == xdgTagAttributeName)
                continue;
            QByteArray value(65536, '\0');
            const ssize_t size = ::lgetxattr(native.constData(), name.constData(), value.data(), value.size());
            // Cuts the buffer to the bytes returned. The value is then written as hex, since an
            // attribute may hold any bytes.
            value.truncate(std::max<ssize_t>(size, 0));
            line += QStringLiteral(" xattr ") + QString::fromLatin1(name) + u'=' + QString::fromLatin1(value.toHex());
        }
        lines.append(line);
    }
    return lines;
}

// Adds helpers that change the disk, the database or the timer without going through the model,
// and helpers that read the outcome back. After a direct change to the database the model still
// holds its old cards until reload is called.
class BoardFolderActionsTest : public test::BoardFixture {
protected:
    // Writes the item straight to the database. The sort order is requested just before the
    // insert, so items added one after another keep the order of the calls. The bookmark is filler
    // and no file is created: a briefing lists the item by its stored name and missing flag.
    ChecklistItem addChecklistItem(const Card& card, const QString& name, bool missing = false)
    {
        ChecklistItem item;
        item.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        item.cardID = card.id;
        item.bookmark = QByteArrayLiteral("file");
        item.displayName = name;
        item.sortOrder = test::await(database->nextChecklistSortOrder(card.id));
        test::await(database->insertChecklistItem(item));
        // The flag is set by its own statement after the insert, and then copied into the returned
        // item so that it agrees with the row.
        if (missing) {
            test::await(database->setChecklistItemMissing(true, item.id));
            item.isMissing = true;
        }
        return item;
    }
    // The card as the board holds it after its last load.
    Card onBoard(const QString& cardID) const
    {
        for (const Card& card : model->cards()) {
            if (card.id == cardID)
                return card;
        }
        // ADD_FAILURE marks the test as failed but does not leave it, so the caller receives a
        // blank card and runs on. Look at this message first when later expectations fail as well.
        ADD_FAILURE() << "not on the board: " << cardID.toStdString();
        return {};
    }
    // Puts a file where the card's folder was: something is at the path, but not a folder.
    void replaceByFile(const QString& name)
    {
        // The folder has to go first, since a file cannot be created where a folder stands. A
        // failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(QDir(folderOf(name)).removeRecursively());
        dir.writeFile(QStringLiteral("folders/") + name, "not a folder");
    }
    // The setting is written before the board is made, so the new board starts with mirroring on.
    // The tests call this first and add their cards and reload afterwards.
    void switchMirroringOn()
    {
        groupSuite->setValue(FinderTagMirror::mirrorStatusToFinderTagsKey(), true);
        makeBoard();
    }
    // Tells two bare states apart: no value when the attribute does not exist, and an empty list
    // when it exists but holds no tags. An expectation of QStringList {} therefore fails if the
    // attribute is absent.
    std::optional<QStringList> tagsOf(const Card& card) const
    {
        const std::optional<QByteArray> value = attributes->value(card.displayPath, finderTagAttributeName);
        if (!value)
            return std::nullopt;
        return decodeFinderTagList(*value);
    }
    // Makes the database turn down one kind of statement. The argument completes the trigger's
    // text: "DELETE ON cards" gives CREATE TRIGGER refuse BEFORE DELETE ON cards. The trigger is
    // part of the schema, so it applies to the model's statements too, and RAISE(ABORT) undoes the
    // failing statement and passes the text on as its error. The trigger's name is fixed, so one
    // database can take one refusal.
    void refuse(const QString& statement)
    {
        inspect()->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE ") + statement
            + QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"));
    }
    // Confirms that the timer really runs; otherwise a later check that a removal stopped it would
    // pass with nothing to stop.
    void startTimer(const Card& card)
    {
        test::await(timer->start(card));
        ASSERT_TRUE(timer->isTracking(card.id));
    }
};

// Reveal in Finder.

TEST_F(BoardFolderActionsTest, RevealShowsTheFolderInsideItsScopeAndLeavesAnEarlierErrorInPlace)
{
    const Card card = addCard(QStringLiteral("Shown"));
    reload();
    model->setErrorMessage(QStringLiteral("Left by an edit"));
    // Loading the board may open scopes of its own, so the count is compared with its value here
    // and not with zero.
    const qint64 startsBefore = files.service->accessStarts();
    clearPosts();
    // Created after the error text is set, so it records the notifications of the reveal alone.
    test::NotificationLog log(model.get());

    test::await(model->revealInFinder(onBoard(card.id)));

    // One request holding one URL: the outer list has an entry per call to the file manager, the
    // inner one an entry per folder in that call.
    EXPECT_EQ(workspace->revealed, QList<QList<QUrl>> {{urlOf(QStringLiteral("Shown"))}});
    EXPECT_TRUE(files.bookmarks->started.contains(urlOf(QStringLiteral("Shown"))));
    EXPECT_TRUE(files.bookmarks->stopped.contains(urlOf(QStringLiteral("Shown"))));
    EXPECT_GT(files.service->accessStarts(), startsBefore);
    // Starts and stops must balance. The two checks above show that this folder's scope was opened
    // and closed; this one shows that none is left open.
    EXPECT_EQ(files.openScopes(), 0);
    // The same resolution again still notifies; nothing is written and nothing reloads.
    EXPECT_EQ(log.names(), QStringList {QStringLiteral("resolutions")});
    EXPECT_EQ(model->errorMessage(), QStringLiteral("Left by an edit"));
    EXPECT_EQ(postCount(), 0);
}

TEST_F(BoardFolderActionsTest, RevealingAMissingFolderOnlyReportsIt)
{
    const Card card = addCard(QStringLiteral("Gone"));
    reload();
    // Deleted after the reload, so the model's last resolution still says the folder is there. The
    // reveal has to resolve the card afresh to find out otherwise.
    ASSERT_TRUE(QDir(folderOf(QStringLiteral("Gone"))).removeRecursively());
    clearPosts();

    test::await(model->revealInFinder(onBoard(card.id)));

    const CardResolution resolution = model->resolutions().value(card.id);
    EXPECT_EQ(resolution.availability, Availability::missing);
    // An ASSERT rather than an EXPECT because the next line dereferences the value.
    ASSERT_TRUE(resolution.failure);
    EXPECT_EQ(model->errorMessage(), QStringLiteral("“Gone” could not be opened. ") + *resolution.failure);
    EXPECT_TRUE(workspace->revealed.isEmpty());
    // No write-back, though the stored card does not know yet that its folder is gone.
    EXPECT_EQ(postCount(), 0);
    EXPECT_FALSE(stored(card.id)->isMissing);
}

// A folder's name may hold a direction override; in the sentences that name it, it is one isolated run that
// cannot turn the rest of the sentence around.
TEST_F(BoardFolderActionsTest, AFoldersNameInAMessageIsAnIsolatedRun)
{
    // U+202E is the right-to-left override. U+2068 opens an isolate and U+2069 closes it, ending
    // the override's effect with it. The marks belong to the message: the folder on disk keeps the
    // bare name.
    const QString name = QStringLiteral("rtl\u202Eevil");
    const QString shown = QStringLiteral("\u2068rtl\u202Eevil\u2069");
    const Card card = addCard(name);
    reload();
    ASSERT_TRUE(QDir(folderOf(name)).removeRecursively());

    test::await(model->revealInFinder(onBoard(card.id)));
    ASSERT_TRUE(model->errorMessage());
    EXPECT_TRUE(model->errorMessage()->startsWith(u"“" + shown + u"” could not be opened. "))
        << model->errorMessage()->toStdString();

    // No answer is queued for the panel, so it behaves as cancelled, but the request is still
    // recorded and its wording can be checked.
    test::await(model->locate(onBoard(card.id)));
    ASSERT_EQ(openPanel->requests.size(), 1);
    EXPECT_EQ(openPanel->requests[0].message, u"Choose the new location of “" + shown + u"”.");
}

// Something still stands at the path, so the file manager is asked all the same, unlike for a
// missing folder, where nothing is revealed. As the file manager may succeed, the message words
// its advice as a condition: "If the file manager did not open it".
TEST_F(BoardFolderActionsTest, RevealingAnUnreachableFolderStillAsksTheFileManager)
{
    const Card card = addCard(QStringLiteral("Blocked"));
    reload();
    replaceByFile(QStringLiteral("Blocked"));

    test::await(model->revealInFinder(onBoard(card.id)));

    EXPECT_EQ(model->resolutions().value(card.id).availability, Availability::unreachable);
    EXPECT_EQ(workspace->revealed, QList<QList<QUrl>> {{urlOf(QStringLiteral("Blocked"))}});
    EXPECT_EQ(model->errorMessage(),
        QStringLiteral(
            "Plenko cannot reach “Blocked”. A file is at this path, not a folder. If the file manager did not open "
            "it, right-click the card and choose Locate… to point at the folder again."));
    EXPECT_EQ(files.openScopes(), 0);
}

TEST_F(BoardFolderActionsTest, RevealingAStaleBookmarkWritesItBackOnceWithoutAReload)
{
    const Card card = addCard(QStringLiteral("Draft"));
    reload();
    // The rename leaves the stored path pointing nowhere while the bookmark still finds the folder
    // under its new name. That makes the bookmark stale rather than the folder missing.
    QDir().rename(folderOf(QStringLiteral("Draft")), folderOf(QStringLiteral("Final")));
    clearPosts();
    // A reload would toggle the loading state, so a count of zero shows that the card was
    // refreshed in memory without one.
    QSignalSpy loading(model.get(), &BoardModel::isLoadingChanged);

    test::await(model->revealInFinder(onBoard(card.id)));

    EXPECT_EQ(workspace->revealed, QList<QList<QUrl>> {{urlOf(QStringLiteral("Final"))}});
    const std::optional<Card> written = stored(card.id);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->displayPath, folderOf(QStringLiteral("Final")));
    EXPECT_NE(written->bookmark, card.bookmark);
    // The whole card is compared, so memory and database must agree on every field after the
    // write-back, not just on the new path.
    EXPECT_EQ(model->cards(), QList<Card> {*written});
    EXPECT_EQ(postCount(), 1);
    EXPECT_EQ(loading.count(), 0);

    // The re-read card needs nothing written.
    clearPosts();
    // The card is fetched from the board again on purpose: the local copy still carries the old
    // path and the old bookmark, and would not stand for a card that is up to date.
    test::await(model->revealInFinder(onBoard(card.id)));
    EXPECT_EQ(postCount(), 0);
    EXPECT_EQ(workspace->revealed.size(), 2);
}

// Two messages compete here: the folder cannot be reached, and the write-back is refused. The
// write-back comes later, so its text must be the one left standing.
TEST_F(BoardFolderActionsTest, AFailedWriteBackReplacesTheErrorTextAndKeepsTheCards)
{
    const Card card = addCard(QStringLiteral("Blocked"));
    reload();
    // The stored name is out of date, and the folder has become unreachable.
    inspect()->execute(QStringLiteral("UPDATE cards SET display_name = 'Old name'"));
    replaceByFile(QStringLiteral("Blocked"));
    // Installed after the direct UPDATE above, which the trigger would otherwise refuse as well.
    refuse(QStringLiteral("UPDATE ON cards"));
    const QList<Card> before = model->cards();
    // The model still holds the name "Blocked" because nothing was reloaded. Passing a copy with
    // the old name gives the action a difference to write back, which is what runs into the
    // trigger.
    Card passed = onBoard(card.id);
    passed.displayName = QStringLiteral("Old name");

    test::await(model->revealInFinder(passed));

    EXPECT_EQ(workspace->revealed.size(), 1);
    ASSERT_TRUE(model->errorMessage());
    EXPECT_TRUE(model->errorMessage()->contains(QStringLiteral("refused by the test")))
        << model->errorMessage()->toStdString();
    EXPECT_FALSE(model->errorMessage()->contains(QStringLiteral("cannot reach")));
    EXPECT_EQ(model->cards(), before);
    EXPECT_EQ(stored(card.id)->displayName, QStringLiteral("Old name"));
}

// Copy briefing.

TEST_F(BoardFolderActionsTest, TheBriefingOfACardWithEverythingLandsOnThePasteboardExactly)
{
    const Card card = addCard(QStringLiteral("Atlas"), CardStatus::inProgress);
    const QString folder = folderOf(QStringLiteral("Atlas"));
    dir.makeFolder(QStringLiteral("folders/Atlas/data"));
    // The expected text counts one folder, data, so this hidden one must be neither counted nor
    // listed.
    dir.makeFolder(QStringLiteral("folders/Atlas/.git"));
    // The names are chosen to expose the sorting. Plain character order would give B.txt, a10.md,
    // a2.md; the briefing is expected to list a2.md, a10.md, B.txt, with numbers compared by value
    // and case ignored, and folders ahead of files.
    dir.writeFile(QStringLiteral("folders/Atlas/a10.md"));
    dir.writeFile(QStringLiteral("folders/Atlas/B.txt"));
    dir.writeFile(QStringLiteral("folders/Atlas/a2.md"));
    const Project maps = addProject(QStringLiteral("Maps"));
    test::await(database->setProject(maps.id, card.id));
    test::await(database->setPriority(Priority::now, card.id));
    // Thirty-six hours is a day and a half, and the briefing is expected to show it as "in 1d".
    test::await(database->setDeadline(Timestamp(now).addSecs(36 * 3600), card.id));
    test::await(database->setCardText(QStringLiteral("Atlas of Rivers"), Database::CardTextColumn::title, card.id));
    // The spaces and line breaks around the text must be gone from the briefing, while the break
    // between the two sentences stays.
    test::await(database->setCardText(
        QStringLiteral("  Draw every river.\nLabel the deltas.\n  "), Database::CardTextColumn::goal, card.id));
    // Attached in the opposite order to the one expected in the briefing, "Field work, urgent", so
    // a list in order of attachment would fail.
    for (const QString& name : {QStringLiteral("urgent"), QStringLiteral("Field work")}) {
        const Tag tag = test::await(database->findOrCreateTag(name));
        test::await(database->attachTag(tag.id, card.id));
    }
    addChecklistItem(card, QStringLiteral("survey.pdf"));
    addChecklistItem(card, QStringLiteral("old-notes.txt"), true);
    // The project, priority, deadline, texts and tags were written straight to the database;
    // without this reload the card taken from the board would lack them.
    reload();

    test::await(model->copyBriefing(onBoard(card.id)));

    EXPECT_EQ(pasteboard->clears, 1);
    // Compared as a whole, so a stray blank line fails too. The "Folder name" line appears here
    // because the title differs from the folder's name; the briefing of the untitled card in the
    // next test has no such line.
    EXPECT_EQ(pasteboard->contents,
        QStringLiteral("# Atlas of Rivers\n"
                       "\n"
                       "**Folder:** `")
            + folder
            + QStringLiteral("`\n"
                             "**Folder name:** Atlas\n"
                             "**Status:** In Progress · **Priority:** Now · **Due:** 2027-01-16 (in 1d) · "
                             "**Project:** Maps · **Tags:** Field work, urgent\n"
                             "\n"
                             "## Goal\n"
                             "Draw every river.\n"
                             "Label the deltas.\n"
                             "\n"
                             "## Key files\n"
                             "_Picked out by hand as the ones that matter here._\n"
                             "- survey.pdf\n"
                             "- old-notes.txt  _(missing)_\n"
                             "\n"
                             "## Folder contents\n"
                             "3 file(s), 1 folder(s), top level only.\n"
                             "- data/\n"
                             "- a2.md\n"
                             "- a10.md\n"
                             "- B.txt\n"
                             "\n")
            + workingFile);
    EXPECT_EQ(model->briefingCopiedAt(), now);
    EXPECT_EQ(model->errorMessage(), std::nullopt);
    EXPECT_EQ(files.openScopes(), 0);
}

TEST_F(BoardFolderActionsTest, AFolderThatCannotBeListedIsBriefedAsUnread)
{
    // Kept as a shared pointer so that the test can block a folder later, after the board has
    // taken the same object.
    auto unlistable = std::make_shared<UnlistableFileSystem>();
    BoardPlatform platform = boardPlatform();
    platform.files.files = unlistable;
    // The bookmark service is built on the same file system as the board's own file access, so
    // resolving and listing see one consistent disk.
    platform.files.bookmarks = std::make_shared<LinuxBookmarkService>(unlistable, files.mounts, files.trash);
    makeBoard(platform);
    const Card card = addCard(QStringLiteral("Locked"));
    dir.writeFile(QStringLiteral("folders/Locked/secret.txt"));
    reload();
    // Blocked after the load, so the card is set up normally and the copy is what meets the
    // refusal.
    unlistable->unlistable.insert(folderOf(QStringLiteral("Locked")));

    test::await(model->copyBriefing(onBoard(card.id)));

    // Available and readable are separate matters: the folder resolves, so its path is shown, and
    // the failed listing changes just the contents section.
    EXPECT_EQ(model->resolutions().value(card.id).availability, Availability::available);
    EXPECT_EQ(pasteboard->contents,
        QStringLiteral("# Locked\n"
                       "\n"
                       "**Folder:** `")
            + folderOf(QStringLiteral("Locked"))
            + QStringLiteral("`\n"
                             "**Status:** Not Started · **Priority:** Later\n"
                             "\n"
                             "## Goal\n"
                             "_Not set. Ask before assuming what finishing this means._\n"
                             "\n"
                             "## Folder contents\n"
                             "_Plenko could not read the folder. Look for yourself._\n"
                             "\n")
            + workingFile);
    EXPECT_EQ(model->briefingCopiedAt(), now);
}

// A folder that is not available is not listed: a missing one has no path, an unreachable one keeps it.
TEST_F(BoardFolderActionsTest, AFolderThatIsNotAvailableIsNeitherListedNorShownAsReached)
{
    const Card gone = addCard(QStringLiteral("Gone"));
    const Card blocked = addCard(QStringLiteral("Blocked"));
    reload();
    ASSERT_TRUE(QDir(folderOf(QStringLiteral("Gone"))).removeRecursively());
    replaceByFile(QStringLiteral("Blocked"));

    struct Case {
        Card card;
        std::optional<QString> folderPath;
        Availability availability;
    };
    // Both cards are taken from the board before the first copy runs. The order of the cases
    // matters, because the check after the loop reads what the last one, Blocked, left on the
    // pasteboard.
    for (const Case& c : {Case {onBoard(gone.id), std::nullopt, Availability::missing},
             Case {onBoard(blocked.id), folderOf(QStringLiteral("Blocked")), Availability::unreachable}}) {
        SCOPED_TRACE(c.card.displayName.toStdString());
        test::await(model->copyBriefing(c.card));

        EXPECT_EQ(model->resolutions().value(c.card.id).availability, c.availability);
        // The expected text is produced by the briefing writer itself, so this test pins down what
        // the model feeds it: no path for a missing folder, the old path for an unreachable one,
        // and contents marked unavailable for both. The layout is checked word for word in the
        // tests above.
        CardBriefing::Input expected;
        expected.card = c.card;
        expected.folderPath = c.folderPath;
        expected.contentsUnavailable = true;
        EXPECT_EQ(pasteboard->contents, CardBriefing::markdown(expected, now, timeZone));
    }
    EXPECT_TRUE(pasteboard->contents.contains(QStringLiteral("**Folder:** `") + folderOf(QStringLiteral("Blocked"))));
}

TEST_F(BoardFolderActionsTest, AFailedChecklistReadStillCopiesTheBriefingWithoutKeyFiles)
{
    const Card card = addCard(QStringLiteral("Notes"));
    addChecklistItem(card, QStringLiteral("plan.md"));
    reload();
    // Renaming the table makes the checklist query fail while the cards stay readable. It happens
    // after the reload, so the failure falls within the copy.
    inspect()->execute(QStringLiteral("ALTER TABLE checklist_items RENAME TO checklist_away"));
    // Moves the test's clock on, so the copied-at time below must come from the moment of the copy
    // and not from the set-up.
    now = now.addSecs(90);

    test::await(model->copyBriefing(onBoard(card.id)));

    ASSERT_TRUE(model->errorMessage());
    EXPECT_TRUE(model->errorMessage()->startsWith(QStringLiteral("SQLite error 1 (no such table: checklist_items)")))
        << model->errorMessage()->toStdString();
    EXPECT_FALSE(pasteboard->contents.isEmpty());
    EXPECT_FALSE(pasteboard->contents.contains(QStringLiteral("## Key files")));
    // The goal runs straight into the folder contents, which shows that the key files section is
    // left out whole and leaves no empty heading behind.
    EXPECT_TRUE(pasteboard->contents.contains(QStringLiteral("## Goal\n_Not set. Ask before assuming what finishing "
                                                             "this means._\n\n## Folder contents\n")));
    EXPECT_EQ(model->briefingCopiedAt(), now);
}

// Locate.

TEST_F(BoardFolderActionsTest, LocatingAnUnreachableCardAsksForItAgainFromItsParentFolder)
{
    const Card card = addCard(QStringLiteral("Blocked"));
    // Done before the reload here, so the load itself finds the card unreachable. The wording of
    // the panel depends on that known resolution, as the next test shows for the other cases.
    replaceByFile(QStringLiteral("Blocked"));
    reload();
    ASSERT_EQ(model->resolutions().value(card.id).availability, Availability::unreachable);
    clearPosts();
    QSignalSpy loading(model.get(), &BoardModel::isLoadingChanged);

    test::await(model->locate(onBoard(card.id)));

    ASSERT_EQ(openPanel->requests.size(), 1);
    const OpenPanel::Request& request = openPanel->requests[0];
    EXPECT_EQ(request.prompt, QStringLiteral("Locate"));
    EXPECT_EQ(request.message,
        QStringLiteral("Choose “Blocked” again. Plenko can no longer read the folder, and picking it here is what "
                       "restores access."));
    // The panel opens one level above the card's folder, where the folder to be picked again can
    // be seen. For a card in any other state no starting folder is given.
    EXPECT_EQ(request.directoryURL, QUrl::fromLocalFile(dir.filePath(QStringLiteral("folders"))));
    EXPECT_FALSE(request.allowsMultipleSelection);
    // Cancelled: nothing changes and nothing is shown.
    EXPECT_EQ(model->errorMessage(), std::nullopt);
    EXPECT_EQ(postCount(), 0);
    EXPECT_EQ(loading.count(), 0);
}

TEST_F(BoardFolderActionsTest, LocatingAnyOtherCardAsksForItsNewLocationAndRelinksIt)
{
    const Card gone = addCard(QStringLiteral("Gone"));
    const Card unloaded = addCard(QStringLiteral("Unloaded"));
    ASSERT_TRUE(QDir(folderOf(QStringLiteral("Gone"))).removeRecursively());
    // Before any load the card has no resolution at all; it is asked for the same way.
    test::await(model->locate(unloaded));
    reload();
    const QString moved = dir.makeFolder(QStringLiteral("elsewhere/Found"));
    openPanel->answers.append({QUrl::fromLocalFile(moved)});

    test::await(model->locate(onBoard(gone.id)));

    ASSERT_EQ(openPanel->requests.size(), 2);
    EXPECT_EQ(openPanel->requests[0].message, QStringLiteral("Choose the new location of “Unloaded”."));
    EXPECT_EQ(openPanel->requests[1].message, QStringLiteral("Choose the new location of “Gone”."));
    for (const OpenPanel::Request& request : openPanel->requests) {
        EXPECT_EQ(request.prompt, QStringLiteral("Locate"));
        EXPECT_EQ(request.directoryURL, std::nullopt);
    }
    const std::optional<Card> relinked = stored(gone.id);
    ASSERT_TRUE(relinked);
    EXPECT_EQ(relinked->displayPath, moved);
    EXPECT_EQ(relinked->displayName, QStringLiteral("Found"));
    EXPECT_FALSE(relinked->isMissing);
    // The board's copy equals the new row, so the relink was followed by a reload and not just
    // written to the database.
    EXPECT_EQ(onBoard(gone.id), *relinked);
    EXPECT_EQ(model->resolutions().value(gone.id).availability, Availability::available);
    EXPECT_EQ(model->resolutions().value(gone.id).locationURL, QUrl::fromLocalFile(moved));
}

TEST_F(BoardFolderActionsTest, ALocateThatCannotBookmarkOrRelinkShowsWhyAndDoesNotReload)
{
    const Card card = addCard(QStringLiteral("Card"));
    reload();
    // The name contains a space, so the expected message also shows that the path appears as plain
    // text and not in its percent-encoded URL form.
    const QString chosen = dir.makeFolder(QStringLiteral("chosen folder"));
    QSignalSpy loading(model.get(), &BoardModel::isLoadingChanged);

    files.bookmarks->failsToCreate = true;
    openPanel->answers.append({QUrl::fromLocalFile(chosen)});
    clearPosts();
    test::await(model->locate(onBoard(card.id)));
    EXPECT_EQ(model->errorMessage(),
        QStringLiteral("Could not bookmark ") + chosen + QStringLiteral(": Bookmarks cannot be made just now."));
    EXPECT_EQ(postCount(), 0);

    // The second attempt gets past the bookmark and fails one step later, when the new location is
    // written to the card's row.
    files.bookmarks->failsToCreate = false;
    refuse(QStringLiteral("UPDATE ON cards"));
    openPanel->answers.append({QUrl::fromLocalFile(chosen)});
    test::await(model->locate(onBoard(card.id)));
    ASSERT_TRUE(model->errorMessage());
    EXPECT_TRUE(model->errorMessage()->contains(QStringLiteral("refused by the test")));
    // Compared with the card as first added: neither failed attempt may leave a partly changed
    // row.
    EXPECT_EQ(stored(card.id), card);
    EXPECT_EQ(loading.count(), 0);
}

// The relink forgets the tag written on the old folder, so the reload's pass tags the new one.
TEST_F(BoardFolderActionsTest, ALocatedFolderGetsItsStatusTagWhileMirroringIsOn)
{
    switchMirroringOn();
    const Card card = addCard(QStringLiteral("Old place"));
    reload();
    // The tag recorded on the card must be in place first. Its status does not change, so a record
    // surviving the relink would look up to date although the new folder has no tag yet.
    ASSERT_EQ(onBoard(card.id).finderTag, notStartedTag);
    const QString moved = dir.makeFolder(QStringLiteral("New place"));
    openPanel->answers.append({QUrl::fromLocalFile(moved)});

    test::await(model->locate(onBoard(card.id)));

    const auto value = attributes->value(moved, finderTagAttributeName);
    ASSERT_TRUE(value);
    EXPECT_EQ(decodeFinderTagList(*value), QStringList {notStartedTag});
    EXPECT_EQ(stored(card.id)->finderTag, notStartedTag);
    EXPECT_EQ(onBoard(card.id).finderTag, notStartedTag);
    EXPECT_EQ(model->tagMirror().lastError(), std::nullopt);
}

// Remove from board.

TEST_F(BoardFolderActionsTest, RemovingLeavesTheFolderAsItWasExceptForItsOwnStatusTag)
{
    BoardPlatform platform = boardPlatform();
    // Real extended attributes are used here instead of the in-memory ones, so that the snapshot
    // reads what the mirror actually wrote to disk.
    auto real = std::make_shared<LinuxExtendedAttributes>();
    platform.attributes = real;
    groupSuite->setValue(FinderTagMirror::mirrorStatusToFinderTagsKey(), true);
    makeBoard(platform);
    const Card card = addCard(QStringLiteral("Kept"));
    const QString folder = folderOf(QStringLiteral("Kept"));
    dir.writeFile(QStringLiteral("folders/Kept/report.txt"), "the user's words");
    dir.writeFile(QStringLiteral("folders/Kept/.hidden"), "hidden");
    dir.writeFile(QStringLiteral("folders/Kept/inner/deep.bin"), QByteArray(3000, '\x7f'));
    // An attribute that has nothing to do with tags; the snapshot includes it, so losing or
    // altering it fails the test.
    real->write(dir.filePath(QStringLiteral("folders/Kept/report.txt")), "user.note", "keep me");
    real->write(folder, finderTagAttributeName, encodeFinderTagList({QStringLiteral("Work\n6")}));
    real->write(folder, xdgTagAttributeName, "Work");
    reload();
    // The mirror adds its tag behind the user's own and keeps the newline and digit of "Work\n6"
    // as they are. The second attribute holds plain names separated by commas, so there the same
    // two tags read "Work,Plenko: Not Started".
    ASSERT_EQ(decodeFinderTagList(real->read(folder, finderTagAttributeName)),
        (QStringList {QStringLiteral("Work\n6"), notStartedTag}));
    ASSERT_EQ(real->read(folder, xdgTagAttributeName), "Work,Plenko: Not Started");
    // Taken while the status tag is still on the folder. The comparison after the removal can
    // nevertheless be exact, because snapshot leaves out both tag attributes.
    const QStringList before = snapshot(folder);

    test::await(model->removeFromBoard(onBoard(card.id)));

    EXPECT_EQ(snapshot(folder), before);
    EXPECT_EQ(decodeFinderTagList(real->read(folder, finderTagAttributeName)), QStringList {QStringLiteral("Work\n6")});
    EXPECT_EQ(real->read(folder, xdgTagAttributeName), "Work");
    EXPECT_EQ(stored(card.id), std::nullopt);
    EXPECT_TRUE(model->cards().isEmpty());
    EXPECT_EQ(files.openScopes(), 0);
}

TEST_F(BoardFolderActionsTest, RemovingACardStopsOnlyItsOwnTimerWithoutAskingForARating)
{
    const Card tracked = addCard(QStringLiteral("Tracked"));
    const Card other = addCard(QStringLiteral("Other"));
    const Card bystander = addCard(QStringLiteral("Bystander"));
    reload();

    startTimer(other);
    // Removes a card that is not being timed, to show that a removal does not stop whichever timer
    // happens to run.
    test::await(model->removeFromBoard(onBoard(bystander.id)));
    EXPECT_TRUE(timer->isTracking(other.id));

    startTimer(tracked);
    // The session ends while the card is still stored.
    std::optional<bool> storedWhenStopped;
    // Connected after the timer has started, so the first change seen is the stop. The row is
    // counted at that very moment, which shows the order: first the session ends, then the card is
    // deleted.
    QObject::connect(timer.get(), &TimerModel::runningChanged, [&] {
        // Keeps the first observation; a later change, after the row is gone, must not overwrite
        // it.
        if (storedWhenStopped)
            return;
        SQLiteStatement count(*inspect(), QStringLiteral("SELECT COUNT(*) FROM cards WHERE id = ?"));
        count.bind({SQLiteValue::text(tracked.id)});
        count.step();
        storedWhenStopped = count.integer(0) == 1;
    });
    test::await(model->removeFromBoard(onBoard(tracked.id)));

    // Fails in two cases: when the card was already deleted at the stop, and when the timer never
    // signalled, since the optional is then empty.
    EXPECT_EQ(storedWhenStopped, true);
    EXPECT_FALSE(timer->isRunning());
    // An empty value here means that no finished session is waiting for a rating.
    EXPECT_EQ(timer->justStopped(), std::nullopt);
    EXPECT_EQ(stored(tracked.id), std::nullopt);
    EXPECT_EQ(model->cards(), QList<Card> {onBoard(other.id)});
}

TEST_F(BoardFolderActionsTest, RemovingClearsTheSelectionOnlyWhenItNamesTheCard)
{
    const Card first = addCard(QStringLiteral("First"));
    const Card second = addCard(QStringLiteral("Second"));
    const Card third = addCard(QStringLiteral("Third"));
    reload();

    model->setSelectedCardID(first.id);
    // The selected card is a different one, so the selection must survive; the removal after it
    // takes out the selected card itself.
    test::await(model->removeFromBoard(onBoard(second.id)));
    EXPECT_EQ(model->selectedCardID(), first.id);

    test::await(model->removeFromBoard(onBoard(first.id)));
    EXPECT_EQ(model->selectedCardID(), std::nullopt);
    EXPECT_EQ(model->cards(), QList<Card> {onBoard(third.id)});
}

TEST_F(BoardFolderActionsTest, RemovingACardWhoseFolderIsUnreachableLeavesItsTagsAlone)
{
    switchMirroringOn();
    const Card card = addCard(QStringLiteral("Blocked"));
    reload();
    ASSERT_EQ(onBoard(card.id).finderTag, notStartedTag);
    replaceByFile(QStringLiteral("Blocked"));
    // Puts the status tag at the path again, so there is something a removal could take off and
    // the final check on the tags means something.
    attributes->setValue(card.displayPath, finderTagAttributeName, encodeFinderTagList({notStartedTag}));
    reload();
    // Counted after the reload, which may touch attributes itself. From here on the removal must
    // neither read nor write any.
    const int reads = attributes->readCount();
    const int writes = attributes->writeCount();

    test::await(model->removeFromBoard(onBoard(card.id)));

    EXPECT_EQ(attributes->readCount(), reads);
    EXPECT_EQ(attributes->writeCount(), writes);
    EXPECT_EQ(tagsOf(card), QStringList {notStartedTag});
    EXPECT_EQ(stored(card.id), std::nullopt);
}

TEST_F(BoardFolderActionsTest, ARemovalWhoseDeleteFailsKeepsTheCardWithItsTimerStopped)
{
    const Card card = addCard(QStringLiteral("Stays"));
    reload();
    model->setSelectedCardID(card.id);
    startTimer(card);
    // The timer is stopped before the delete is tried, so a refused delete cannot bring it back.
    // The selection, the board and the row stay as they were, and no reload follows.
    refuse(QStringLiteral("DELETE ON cards"));
    QSignalSpy loading(model.get(), &BoardModel::isLoadingChanged);

    test::await(model->removeFromBoard(onBoard(card.id)));

    ASSERT_TRUE(model->errorMessage());
    EXPECT_TRUE(model->errorMessage()->contains(QStringLiteral("refused by the test")));
    EXPECT_EQ(model->cards().size(), 1);
    EXPECT_TRUE(stored(card.id));
    EXPECT_EQ(model->selectedCardID(), card.id);
    EXPECT_FALSE(timer->isRunning());
    EXPECT_EQ(loading.count(), 0);
}

// A pass that read its records before the removal rewrites the card's status tag; the removal, in turn
// after it, takes off the tag the pass wrote.
TEST_F(BoardFolderActionsTest, APassUnderWayCannotRetagARemovedCardsFolder)
{
    switchMirroringOn();
    const Card first = addCard(QStringLiteral("First"));
    const Card removed = addCard(QStringLiteral("Removed"));
    reload();
    ASSERT_EQ(tagsOf(removed), QStringList {notStartedTag});
    // Taken before the status changes, so the removal is handed a card that still records the "not
    // started" tag, although the pass will have replaced it on the folder.
    const Card asBoardHoldsIt = onBoard(removed.id);

    // Both cards were moved on; the pass of that move's load is under way.
    inspect()->execute(QStringLiteral("UPDATE cards SET status = 'in_progress'"));
    QList<Card> moved = model->cards();
    for (Card& card : moved)
        card.status = CardStatus::inProgress;
    // QCoro tasks begin running when they are called, so the pass is under way before the removal
    // starts. Neither is awaited until both exist; awaiting the pass first would leave nothing to
    // overlap.
    QCoro::Task<bool> pass = model->tagMirror().sync(moved, model->resolutions(), false);
    QCoro::Task<> removal = model->removeFromBoard(asBoardHoldsIt);
    // The pass reports true because it retagged folders. In the next test, where the card is gone
    // by the time it runs, it reports false.
    EXPECT_TRUE(test::await(std::move(pass)));
    test::await(std::move(removal));

    EXPECT_EQ(tagsOf(removed), QStringList {});
    EXPECT_EQ(tagsOf(first), QStringList {inProgressTag});
    EXPECT_EQ(stored(removed.id), std::nullopt);
}

// A pass that starts after the removal, with the cards as the board held them before it (the status had
// moved on), runs once the removal's delete is in: it finds the card gone and leaves its folder alone.
TEST_F(BoardFolderActionsTest, APassQueuedBehindARemovalDoesNotTagTheRemovedFolderAgain)
{
    switchMirroringOn();
    const Card removed = addCard(QStringLiteral("Removed"));
    reload();
    ASSERT_EQ(tagsOf(removed), QStringList {notStartedTag});

    // Copied before the removal, which takes the card off the board. The changed status gives the
    // pass a reason to write a tag if it did not notice that the card is gone.
    QList<Card> before = model->cards();
    for (Card& card : before)
        card.status = CardStatus::inProgress;
    // A copy for the same reason: the pass must work from the state before the removal, whatever
    // the model does to its own map meanwhile.
    const auto resolutions = model->resolutions();
    QCoro::Task<> removal = model->removeFromBoard(onBoard(removed.id));
    // Started second, the reverse of the test above, so the pass has to wait its turn behind the
    // removal.
    QCoro::Task<bool> pass = model->tagMirror().sync(before, resolutions, false);
    test::await(std::move(removal));
    EXPECT_FALSE(test::await(std::move(pass)));

    EXPECT_EQ(tagsOf(removed), QStringList {});
    EXPECT_EQ(stored(removed.id), std::nullopt);
}

// Switched on while the card had no tag yet: the switch's pass tags it, and the removal takes it off.
TEST_F(BoardFolderActionsTest, ASwitchPassUnderWayCannotTagARemovedCardsFolder)
{
    const Card removed = addCard(QStringLiteral("Removed"));
    addCard(QStringLiteral("Other"));
    reload();
    // Without a recorded tag the card handed to the removal says nothing about one, so the removal
    // has to learn of the tag the switch's pass has just written.
    ASSERT_EQ(onBoard(removed.id).finderTag, std::nullopt);

    QCoro::Task<> switching = model->setMirrorStatusToFinderTags(true);
    QCoro::Task<> removal = model->removeFromBoard(onBoard(removed.id));
    test::await(std::move(switching));
    test::await(std::move(removal));

    EXPECT_EQ(tagsOf(removed), QStringList {});
    EXPECT_EQ(stored(removed.id), std::nullopt);
    EXPECT_EQ(model->cards().size(), 1);
    // The switch still did its work for the card that stays, so the clean folder is due to the
    // removal and not to a pass that was dropped.
    EXPECT_EQ(model->cards().value(0).finderTag, notStartedTag);
}

// Mirror switch and dismissal.

TEST_F(BoardFolderActionsTest, TheMirrorSwitchIsStoredTagsOrUntagsEveryFolderAndReloads)
{
    const Card first = addCard(QStringLiteral("First"));
    const Card second = addCard(QStringLiteral("Second"), CardStatus::inProgress);
    reload();
    // Left in place to show that the switch ends with a reload, which clears the board's error
    // text.
    model->setErrorMessage(QStringLiteral("Left by an edit"));

    test::await(model->setMirrorStatusToFinderTags(true));
    EXPECT_EQ(groupSuite->boolValue(FinderTagMirror::mirrorStatusToFinderTagsKey()), true);
    EXPECT_TRUE(model->tagMirror().isEnabled());
    EXPECT_EQ(tagsOf(first), QStringList {notStartedTag});
    EXPECT_EQ(tagsOf(second), QStringList {inProgressTag});
    EXPECT_EQ(onBoard(second.id).finderTag, inProgressTag);
    EXPECT_EQ(model->errorMessage(), std::nullopt); // by the reload

    // A folder that cannot be tagged is the mirror's report, not the board's.
    attributes->failWrites(second.displayPath, ExtendedAttributeError::Kind::other);
    test::await(model->setMirrorStatusToFinderTags(false));
    EXPECT_EQ(groupSuite->boolValue(FinderTagMirror::mirrorStatusToFinderTagsKey()), false);
    EXPECT_EQ(tagsOf(first), QStringList {});
    EXPECT_EQ(onBoard(first.id).finderTag, std::nullopt);
    ASSERT_TRUE(model->tagMirror().lastError());
    // Only the heading and the card's name are compared; the reason that follows the colon is left
    // open.
    EXPECT_TRUE(
        model->tagMirror().lastError()->startsWith(QStringLiteral("Some folders could not be tagged:\nSecond: ")));
    EXPECT_EQ(model->errorMessage(), std::nullopt);
}

TEST_F(BoardFolderActionsTest, DismissingClearsTheTextAndNotifiesOnlyWhenOneWasSet)
{
    QSignalSpy changed(model.get(), &BoardModel::errorMessageChanged);
    // With no text set there is nothing to clear, so no notification goes out.
    model->dismissError();
    EXPECT_EQ(changed.count(), 0);

    model->setErrorMessage(QStringLiteral("Something failed"));
    model->dismissError();
    EXPECT_EQ(model->errorMessage(), std::nullopt);
    // One notification for setting the text and one for clearing it.
    EXPECT_EQ(changed.count(), 2);
}

} // namespace
