/*
 * Checks how bookmarks of files and folders are encoded, resolved, refreshed and refused, and how
 * the mount table tells whether a bookmark's volume is there. A typical Bookmark test makes a
 * bookmark of a real folder in a temporary directory, changes the disk or the fakes, resolves the
 * bytes and compares the URL, the refreshed bytes and the scopes opened. The fakes' counters and
 * lists add up through a test, so the order of its steps matters wherever they are compared.
 * RawBookmark puts bytes together by hand, damaged ones included. The MountTable tests use no
 * fixture and parse text or a written file.
 */
#include "platform/BookmarkRecord.h"
#include "platform/MountTable.h"
#include "platform/PlatformError.h"
#include "storage/BookmarkError.h"
#include "storage/Card.h"
#include "storage/CardResolution.h"
#include "storage/SecurityScopedBookmark.h"
#include "support/FakeFilePlatform.h"
#include "support/Printers.h"
#include "support/SQLiteFixtures.h"
#include "support/TempDir.h"

#include <QRandomGenerator>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>

#include <unistd.h>

using namespace plenko;
using plenko::test::expectThrows;
using Outcome = SecurityScopedBookmark::AccessOutcome;

namespace {

QUrl urlOf(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

// Bookmark bytes put together by hand, field by field.
struct RawBookmark {
    // Begins with the magic alone, so an untouched RawBookmark is a bookmark that ends just before
    // its version.
    QByteArray bytes = QByteArray(BookmarkRecord::magic, BookmarkRecord::magicSize);

    // A single bare byte without a length in front, unlike the fields. The setters return the
    // object itself, so the bytes come out in the order of the calls, and no order is enforced.
    RawBookmark& version(quint8 value)
    {
        bytes.append(static_cast<char>(value));
        return *this;
    }
    // Writes a big-endian length and nothing after it, so a test can claim more bytes than follow.
    // field() uses it with the true size.
    RawBookmark& length(quint32 value)
    {
        char buffer[4];
        qToBigEndian(value, buffer);
        bytes.append(buffer, 4);
        return *this;
    }
    // For example, field("/a/b") appends 00 00 00 04 and then the four bytes of the path.
    RawBookmark& field(const QByteArray& value)
    {
        length(static_cast<quint32>(value.size()));
        bytes.append(value);
        return *this;
    }
    // A number is a field as well: a length of 8, then the value in big-endian order, 12 bytes in
    // all.
    RawBookmark& number(quint64 value)
    {
        char buffer[8];
        qToBigEndian(value, buffer);
        return field(QByteArray(buffer, 8));
    }
};

// After the path come device 1, inode 2, no birth time, the directory flag 1 and no mount point.
// With the mount point empty, resolving does not stop at an unmounted volume.
QByteArray handMade(const QByteArray& path, quint8 version = 1)
{
    return RawBookmark().version(version).field(path).number(1).number(2).field("").field("\1").field("").bytes;
}

class Bookmark : public test::FilePlatformTest {
protected:
    // Compares the whole description. The common prefix is added here, so callers pass only the
    // reason; on failure the bytes are printed in hex to tell the cases apart.
    void expectUnresolvable(const QByteArray& bytes, const QString& underlying)
    {
        expectThrows<BookmarkError>([&] { SecurityScopedBookmark::resolve(platform, bytes); },
            [&](const BookmarkError& e) {
                EXPECT_EQ(e.kind, BookmarkError::Kind::couldNotResolve);
                EXPECT_EQ(e.description(), QStringLiteral("Could not resolve a bookmark: ") + underlying)
                    << bytes.toHex().toStdString();
            });
    }
};

TEST_F(Bookmark, ResolvesWhereItWasMadeWithoutOpeningAScope)
{
    const QString folder = dir.makeFolder(QStringLiteral("Project"));
    const QByteArray bytes = SecurityScopedBookmark::create(platform, urlOf(folder));
    // The nine bytes are the eight letters of the magic and the version byte 1.
    EXPECT_TRUE(bytes.startsWith(QByteArray("PlenkoBM\x01", 9)));

    const ResolvedBookmark resolved = SecurityScopedBookmark::resolve(platform, bytes);
    EXPECT_EQ(resolved.url, urlOf(folder));
    EXPECT_EQ(resolved.refreshedData, std::nullopt);
    // A scope is opened only around making a bookmark again, so one that is still in place starts
    // none.
    EXPECT_EQ(fakes.service->accessStarts(), 0);
}

TEST_F(Bookmark, AFolderRenamedInPlaceIsStaleAndRefreshedInsideAClosedScope)
{
    const QString folder = dir.makeFolder(QStringLiteral("Before"));
    const QByteArray bytes = SecurityScopedBookmark::create(platform, urlOf(folder));
    const QString renamed = dir.filePath(QStringLiteral("After"));
    // A rename keeps the inode, which is how the folder can be recognised under its new name.
    ASSERT_TRUE(QDir().rename(folder, renamed));
    // A new folder under the old name does not take the bookmark.
    dir.makeFolder(QStringLiteral("Before"));

    const ResolvedBookmark resolved = SecurityScopedBookmark::resolve(platform, bytes);
    EXPECT_EQ(resolved.url, urlOf(renamed));
    ASSERT_TRUE(resolved.refreshedData);
    // The scope is opened on the new place, not the recorded one, and closed again before
    // resolving returns.
    EXPECT_EQ(fakes.bookmarks->started, QList<QUrl> {urlOf(renamed)});
    EXPECT_EQ(fakes.bookmarks->stopped, QList<QUrl> {urlOf(renamed)});

    // The refreshed bytes record the new path, so resolving them finds the folder in place and has
    // nothing more to refresh.
    const ResolvedBookmark again = SecurityScopedBookmark::resolve(platform, *resolved.refreshedData);
    EXPECT_EQ(again.url, urlOf(renamed));
    EXPECT_EQ(again.refreshedData, std::nullopt);
    EXPECT_EQ(fakes.openScopes(), 0);
}

// Found under its new name by listing the parent: a name that begins with a byte-order mark keeps it.
TEST_F(Bookmark, AFolderRenamedToANameWithAByteOrderMarkIsFoundThere)
{
    const QString folder = dir.makeFolder(QStringLiteral("Work"));
    const QByteArray bytes = SecurityScopedBookmark::create(platform, urlOf(folder));
    const QString renamed = dir.filePath(QStringLiteral("\uFEFFWork"));
    // Both names are passed to the system call in encoded form, and a result of 0 means that the
    // rename took place.
    ASSERT_EQ(::rename(QFile::encodeName(folder).constData(), QFile::encodeName(renamed).constData()), 0);

    const ResolvedBookmark resolved = SecurityScopedBookmark::resolve(platform, bytes);
    EXPECT_EQ(resolved.url, urlOf(renamed));
    ASSERT_TRUE(resolved.refreshedData);
    // Decoding the refreshed bytes shows that the mark also survives being written into the new
    // bookmark, not just the listing.
    EXPECT_EQ(BookmarkRecord::decode(*resolved.refreshedData).path, renamed);
}

TEST_F(Bookmark, AStaleBookmarkThatCannotBeMadeAgainStillResolves)
{
    const QString folder = dir.makeFolder(QStringLiteral("Before"));
    const QByteArray bytes = SecurityScopedBookmark::create(platform, urlOf(folder));
    ASSERT_TRUE(QDir().rename(folder, dir.filePath(QStringLiteral("After"))));

    // Set only now, because the bookmark above has to be made first. From here on a refresh fails,
    // yet resolving still gives the new place; only the refreshed bytes are absent.
    fakes.bookmarks->failsToCreate = true;
    const ResolvedBookmark resolved = SecurityScopedBookmark::resolve(platform, bytes);
    EXPECT_EQ(resolved.url, urlOf(dir.filePath(QStringLiteral("After"))));
    EXPECT_EQ(resolved.refreshedData, std::nullopt);
    // The scope opened for the failed attempt must be closed as well.
    EXPECT_EQ(fakes.bookmarks->stopped.size(), 1);
    EXPECT_EQ(fakes.openScopes(), 0);
}

TEST_F(Bookmark, OtherwiseTheRecordedPathNotStale)
{
    const QString folder = dir.makeFolder(QStringLiteral("Project"));
    const QByteArray bytes = SecurityScopedBookmark::create(platform, urlOf(folder));

    ASSERT_TRUE(QDir(folder).removeRecursively());
    // A missing folder is no error here: the recorded path comes back, with ENOENT as the look
    // taken at it, so the caller can tell that nothing is there.
    EXPECT_EQ(SecurityScopedBookmark::resolve(platform, bytes),
        (ResolvedBookmark {urlOf(folder), std::nullopt, StatResult {ENOENT, {}}}));

    // Made again at the same path: another inode, the same place.
    dir.makeFolder(QStringLiteral("Project"));
    // The new folder does not match the recorded inode, but no match is found elsewhere either, so
    // the recorded path stands and is not called stale.
    const ResolvedBookmark recreated = SecurityScopedBookmark::resolve(platform, bytes);
    EXPECT_EQ(recreated.url, urlOf(folder));
    EXPECT_EQ(recreated.refreshedData, std::nullopt);

    // Hand-made bytes with an inode that is nowhere, and a parent folder that does not exist.
    EXPECT_EQ(SecurityScopedBookmark::resolve(platform, handMade(folder.toUtf8())).url, urlOf(folder));
    // There is no parent to list for a renamed folder, and that too ends at the recorded path
    // instead of a failure.
    EXPECT_EQ(SecurityScopedBookmark::resolve(platform, handMade("/no/such/parent/x")).url,
        urlOf(QStringLiteral("/no/such/parent/x")));
    EXPECT_EQ(fakes.service->accessStarts(), 0);
}

TEST_F(Bookmark, AnotherItemThatWasGivenTheFreedInodeIsNotTheFolder)
{
    // As after deleting the folder: its inode now belongs to "Other", made later, or to a file.
    const QString other = dir.makeFolder(QStringLiteral("Other"));
    const FileStatus status = fakes.files->status(other).status;
    const QString gone = dir.filePath(QStringLiteral("Gone"));
    // Claims the path "Gone" together with the identity of "Other", which looks exactly as if
    // "Gone" had been renamed to "Other".
    const BookmarkRecord same {gone, status.device, status.inode, status.birthTime, true, QString()};
    const auto resolvedPath = [&](BookmarkRecord record) {
        return SecurityScopedBookmark::resolve(platform, record.encode()).url.toLocalFile();
    };

    // With device, inode, birth time and kind all matching, "Other" is taken for the renamed
    // folder. The cases below change one of these at a time.
    EXPECT_EQ(resolvedPath(same), other);
    BookmarkRecord file = same;
    // The numbers still match, but a bookmark of a file must not lead to a folder, so the recorded
    // path is kept.
    file.isDirectory = false;
    EXPECT_EQ(resolvedPath(file), gone);
    // Not every file system reports a birth time; without one there is nothing to compare, and
    // this part is skipped.
    if (status.birthTime) {
        BookmarkRecord older = same;
        // A difference of one unit is enough, since the times have to be equal.
        older.birthTime = *status.birthTime - 1;
        EXPECT_EQ(resolvedPath(older), gone);
    }
}

TEST_F(Bookmark, AVolumeNoLongerMountedFailsAndIsLeftAlone)
{
    const QString folder = dir.makeFolder(QStringLiteral("On the stick"));
    const QByteArray bytes = SecurityScopedBookmark::create(platform, urlOf(folder));
    // The fake platform treats the temporary folder as the mount point, which is why unmounting
    // dir.path() below affects this bookmark.
    EXPECT_EQ(BookmarkRecord::decode(bytes).mountPoint, dir.path());

    fakes.mounts->unmounted = {dir.path()};
    expectUnresolvable(bytes, QStringLiteral("The volume at %1 is not mounted.").arg(dir.path()));
    // The mount table is asked before the path is looked at, so no call is added to the one from
    // create. Touching a path on a missing volume is thereby avoided.
    EXPECT_EQ(fakes.files->statusCalls, 1) << "only the one made when bookmarking";

    // A table that cannot be read proves nothing gone.
    fakes.mounts->unreadable = true;
    // The volume is still listed as unmounted in the fake, so this succeeds only because an
    // unreadable table counts as no evidence.
    EXPECT_EQ(SecurityScopedBookmark::resolve(platform, bytes).url, urlOf(folder));
}

TEST_F(Bookmark, MakingOneFailsWithThePathAndTheSystemsText)
{
    // The parent is missing as well, so the system answers ENOENT, whose text ends the
    // description.
    const QString missing = dir.filePath(QStringLiteral("gone/Project"));
    expectThrows<BookmarkError>([&] { SecurityScopedBookmark::create(platform, urlOf(missing)); },
        [&](const BookmarkError& e) {
            EXPECT_EQ(e.kind, BookmarkError::Kind::couldNotCreate);
            EXPECT_EQ(e.path, missing);
            EXPECT_EQ(e.description(),
                QStringLiteral("Could not bookmark ") + missing + QStringLiteral(": No such file or directory"));
        });
    // A URL that is not a file URL fails with the same kind of error, so callers have one type to
    // handle.
    expectThrows<BookmarkError>([&] { SecurityScopedBookmark::create(platform, QUrl(QStringLiteral("https://a/b"))); },
        [](const BookmarkError& e) { EXPECT_EQ(e.kind, BookmarkError::Kind::couldNotCreate); });
}

// "file:////var/tmp" would be checked at "/tmp" and made at "/var/tmp"; no bookmark is made of it.
TEST_F(Bookmark, AURLThatNamesNoSinglePathIsRefused)
{
    const QUrl url(QStringLiteral("file:////var/tmp"));
    const QString reason = QStringLiteral("Only an absolute path on this computer can be bookmarked.");
    expectThrows<BookmarkError>([&] { SecurityScopedBookmark::create(platform, url); },
        [&](const BookmarkError& e) {
            EXPECT_EQ(e.kind, BookmarkError::Kind::couldNotCreate);
            EXPECT_EQ(e.description(), QStringLiteral("Could not bookmark //var/tmp: ") + reason);
        });
    // The service throws a PlatformError that holds only the reason;
    // SecurityScopedBookmark::create turns it into a BookmarkError that adds the path.
    expectThrows<PlatformError>(
        [&] { fakes.service->create(url); }, [&](const PlatformError& e) { EXPECT_EQ(e.message, reason); });
}

TEST_F(Bookmark, BytesThatAreNotAReadableBookmarkFailWithAClearText)
{
    const QString notOurs = QStringLiteral("The data is not a Plenko bookmark.");
    const QString damaged = QStringLiteral("The bookmark data is damaged.");
    // Well formed from end to end, so a case derived from it fails for the one thing changed in
    // it.
    const QByteArray valid = handMade("/a/b");
    struct Case {
        QByteArray bytes;
        QString text;
    };
    // What must hold: the magic comes first, then a known version, which has its own message. A
    // length may not exceed the bytes left, as 0xFFFFFFFF does with four remaining. Numbers of
    // four bytes are refused, the birth time included, though that one may be empty. The directory
    // flag is one byte, and 2 is no valid value. The path is absolute, free of NUL and valid
    // UTF-8; a mount point that is given is absolute too. No byte may follow the last field.
    const std::vector<Case> cases = {
        {QByteArray(), notOurs},
        {QByteArray("Plenko"), notOurs},
        {QByteArray("bplist00\x01\x02", 10), notOurs},
        {RawBookmark().bytes, damaged},
        {handMade("/a/b", 2),
            QStringLiteral("The bookmark is in format version 2, which this version of Plenko cannot read.")},
        {handMade("/a/b", 0),
            QStringLiteral("The bookmark is in format version 0, which this version of Plenko cannot read.")},
        {valid + '\0', damaged},
        {RawBookmark().version(1).length(0xFFFFFFFF).bytes + "/a/b", damaged},
        {RawBookmark().version(1).field("/a/b").field("1234").number(2).field("").field("\1").field("/").bytes,
            damaged},
        {RawBookmark().version(1).field("/a/b").number(1).number(2).field("1234").field("\1").field("/").bytes,
            damaged},
        {RawBookmark().version(1).field("/a/b").number(1).number(2).field("").field("\2").field("/").bytes, damaged},
        {RawBookmark().version(1).field("/a/b").number(1).number(2).field("").field("").field("/").bytes, damaged},
        {handMade("relative/path"), damaged},
        {handMade(""), damaged},
        {handMade(QByteArray("/a\0b", 4)), damaged},
        {handMade("/caf\xC3"), damaged},
        {RawBookmark().version(1).field("/a").number(1).number(2).field("").field("\1").field("media").bytes, damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        expectUnresolvable(c.bytes, c.text);
    }

    // Cut short anywhere, they are damaged (or, before the magic is whole, not ours at all).
    for (qsizetype size = 0; size < valid.size(); ++size)
        expectUnresolvable(valid.left(size), size < BookmarkRecord::magicSize ? notOurs : damaged);
}

TEST_F(Bookmark, CardResolutionNeverThrowsWhateverTheBytes)
{
    const QString folder = dir.makeFolder(QStringLiteral("Project"));
    const QByteArray valid = SecurityScopedBookmark::create(platform, urlOf(folder));
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator random(20240611);
    Card card;
    card.id = QStringLiteral("C");
    for (int round = 0; round < 3000; ++round) {
        if (round % 2 == 0) {
            // Even rounds use 0 to 63 random bytes, which will hardly ever get past the magic. The
            // odd rounds therefore start from a valid bookmark to reach the fields behind it.
            card.bookmark = QByteArray(random.bounded(64), '\0');
            for (char& byte : card.bookmark)
                byte = static_cast<char>(random.bounded(256));
        } else {
            card.bookmark = valid;
            // The byte is changed before the cut, while the index is sure to lie inside the array.
            // The bound of size + 1 lets some rounds keep the full length.
            card.bookmark[random.bounded(valid.size())] = static_cast<char>(random.bounded(256));
            card.bookmark.truncate(random.bounded(valid.size() + 1));
        }
        CardResolution resolution;
        EXPECT_NO_THROW(resolution = CardResolution::resolve(platform, card)) << card.bookmark.toHex().toStdString();
        EXPECT_EQ(resolution.cardID, card.id);
        // Availability and failure must agree in both directions: available without a failure, or
        // not available with one.
        EXPECT_EQ(resolution.availability == CardResolution::Availability::available, !resolution.failure);
    }
    EXPECT_EQ(fakes.openScopes(), 0);
}

TEST_F(Bookmark, AccessProblemTellsWhyAPathCannotBeUsed)
{
    const QString folder = dir.makeFolder(QStringLiteral("Folder"));
    const QString file = dir.writeFile(QStringLiteral("file.txt"), "x");
    const QString nothing = dir.filePath(QStringLiteral("nothing"));
    const QString dangling = dir.filePath(QStringLiteral("dangling"));
    // A symbolic link whose target does not exist.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("target-gone")), dangling));
    const QString refused = dir.filePath(QStringLiteral("refused"));
    const QString notPermitted = dir.filePath(QStringLiteral("not-permitted"));
    const QString looping = dir.filePath(QStringLiteral("looping"));
    // Paths for which the fake answers with the given error, since real permission failures would
    // depend on the user running the test.
    fakes.files->refused = {{refused, EACCES}, {notPermitted, EPERM}, {looping, ELOOP}};

    const Outcome permission = Outcome::withProblem(SecurityScopedBookmark::permissionText());
    struct Case {
        QString path;
        Outcome asFolder;
        Outcome asFile;
    };
    // EACCES and EPERM share the permission text, while ELOOP counts as nothing at the path. A
    // dangling link passes for either kind, because neither of the two mismatch texts applies to
    // it.
    const std::vector<Case> cases = {
        {folder, Outcome::usable(), Outcome::withProblem(QStringLiteral("A folder is at this path, not a file."))},
        {file, Outcome::withProblem(QStringLiteral("A file is at this path, not a folder.")), Outcome::usable()},
        {nothing, Outcome::nothingAtPath(), Outcome::nothingAtPath()},
        {dangling, Outcome::usable(), Outcome::usable()},
        {refused, permission, permission},
        {notPermitted, permission, permission},
        {looping, Outcome::nothingAtPath(), Outcome::nothingAtPath()},
    };
    for (const Case& c : cases) {
        // The last argument tells which kind is expected: true for a folder, false for a file.
        EXPECT_EQ(SecurityScopedBookmark::accessProblem(platform, urlOf(c.path), true), c.asFolder)
            << c.path.toStdString();
        EXPECT_EQ(SecurityScopedBookmark::accessProblem(platform, urlOf(c.path), false), c.asFile)
            << c.path.toStdString();
    }
    EXPECT_EQ(fakes.service->accessStarts(), 0);

    // A stat just taken is used instead of looking again.
    const int before = fakes.files->statusCalls;
    // The look is taken at the file while the URL names the folder. The answer "a file is at this
    // path" can thus come only from the look passed in, and the count rises by one for this line
    // alone.
    const StatResult seen = fakes.files->status(file);
    EXPECT_EQ(SecurityScopedBookmark::accessProblem(platform, urlOf(folder), true, seen), cases[1].asFolder);
    EXPECT_EQ(fakes.files->statusCalls, before + 1);
}

TEST_F(Bookmark, AScopeIsStoppedOnceAndOnlyWhenItStarted)
{
    const QUrl url = urlOf(dir.path());
    {
        // The block ends the object's life before the check below it. An access that was refused
        // has nothing to close, so its destructor must not stop anything.
        fakes.bookmarks->refusesAccess = true;
        const SecurityScopedBookmark::ScopedAccess access(platform, url);
        EXPECT_FALSE(access.didStart());
        EXPECT_EQ(access.url(), url);
    }
    EXPECT_TRUE(fakes.bookmarks->stopped.isEmpty());
    {
        fakes.bookmarks->refusesAccess = false;
        const SecurityScopedBookmark::ScopedAccess access(platform, url);
        EXPECT_TRUE(access.didStart());
        // Still open here; the stop belongs to the destructor at the end of the block.
        EXPECT_TRUE(fakes.bookmarks->stopped.isEmpty());
    }
    EXPECT_EQ(fakes.bookmarks->stopped, QList<QUrl> {url});
    // Two accesses were tried, but the refused one does not count as a start, so starts and stops
    // match.
    EXPECT_EQ(fakes.service->accessStarts(), 1);
    EXPECT_EQ(fakes.service->accessStops(), 1);
}

// Where the service answers that a bookmark still leads in place, resolving it finds the file URL of that path
// with that very look; and it answers nothing wherever resolving would find anything else, or would fail.
TEST_F(Bookmark, StillInPlaceIsWhatResolvingFindsAndNothingElse)
{
    // A percent sign, a blank, a letter outside ASCII and a hash mark are special in URLs, so a
    // path that is not properly converted to its URL and back would show.
    const QString folder = dir.makeFolder(QStringLiteral("50% caf\u00E9 #1"));
    const QByteArray bytes = SecurityScopedBookmark::create(platform, urlOf(folder));
    // A new snapshot is taken for each call, so a change to fakes.mounts is seen by the next
    // question.
    const auto stillAt = [&](const QByteArray& b, const QString& path) {
        MountSnapshot mounts = fakes.service->mountSnapshot();
        return fakes.service->stillAt(b, mounts, path);
    };
    const auto resolved = [&](const QByteArray& b) {
        MountSnapshot mounts = fakes.service->mountSnapshot();
        return fakes.service->resolve(b, mounts);
    };

    const int statsBefore = fakes.files->statusCalls;
    const std::optional<StatResult> seen = stillAt(bytes, folder);
    ASSERT_TRUE(seen);
    EXPECT_EQ(fakes.files->statusCalls, statsBefore + 1) << "one look, and no listing";
    EXPECT_EQ(fakes.files->listCalls, 0);
    // Resolving must give the same URL, not stale, with an equal look. This is what allows the
    // quick answer to take the place of resolving.
    EXPECT_EQ(resolved(bytes), (BookmarkService::Target {urlOf(folder), false, *seen}));
    EXPECT_EQ(fakes.service->accessStarts(), 0);

    // Another spelling of the path, or another path.
    EXPECT_EQ(stillAt(bytes, folder + u'/'), std::nullopt);
    EXPECT_EQ(stillAt(bytes, dir.filePath(QStringLiteral("Other"))), std::nullopt);
    EXPECT_EQ(stillAt(bytes, QString()), std::nullopt);
    // Bytes that do not resolve, or not in place.
    EXPECT_EQ(stillAt(QByteArrayLiteral("junk"), folder), std::nullopt);
    // In the text the cut byte has become U+FFFD, so lenient decoding and comparing would say yes.
    // Resolving refuses such bytes, and so there must be no answer here.
    EXPECT_EQ(stillAt(handMade("/caf\xC3"), QString::fromUtf8("/caf\xC3")), std::nullopt);
    const QString renamed = dir.filePath(QStringLiteral("Renamed"));
    ASSERT_TRUE(QDir().rename(folder, renamed));
    EXPECT_EQ(stillAt(bytes, folder), std::nullopt);
    EXPECT_EQ(stillAt(bytes, renamed), std::nullopt) << "found there, but stale";
    EXPECT_TRUE(resolved(bytes).isStale);
    // Renamed back, the same folder is at its recorded path again, and the answer returns.
    ASSERT_TRUE(QDir().rename(renamed, folder));
    EXPECT_TRUE(stillAt(bytes, folder));
    fakes.mounts->unmounted = {dir.path()};
    EXPECT_EQ(stillAt(bytes, folder), std::nullopt);
    fakes.mounts->unmounted.clear();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // Resolving would still give this path, but with a failed look; stillAt answers only when the
    // item itself is there.
    EXPECT_EQ(stillAt(bytes, folder), std::nullopt);
    dir.writeFile(QStringLiteral("50% caf\u00E9 #1"), "a file where the folder was");
    // Something exists at the path again, but it is a file, so it is not the item that was
    // bookmarked.
    EXPECT_EQ(stillAt(bytes, folder), std::nullopt);

    // A service that cannot tell answers nothing, and resolving decides.
    class Silent final : public BookmarkService {
    public:
        QByteArray create(const QUrl&) const override { return {}; }
        MountSnapshot mountSnapshot() const override { return MountSnapshot(nullptr); }
        Target resolve(const QByteArray&, MountSnapshot&) const override { return {}; }
        bool startAccess(const QUrl&) override { return true; }
        void stopAccess(const QUrl&) override { }
    } silent;
    MountSnapshot mounts(nullptr);
    // Silent does not override stillAt, so the answer comes from BookmarkService's own version.
    EXPECT_EQ(silent.stillAt(bytes, mounts, folder), std::nullopt);
}

// The layout is what decoding reads, the texts left as they are stored; it refuses what decoding refuses for
// anything but the texts' encoding.
TEST_F(Bookmark, TheLayoutIsWhatDecodingReads)
{
    const QString folder = dir.makeFolder(QStringLiteral("caf\u00E9"));
    // Three shapes: one made by the service, one with the optional fields empty, and one with the
    // directory flag 0 and a mount point.
    for (const QByteArray& bytes : {SecurityScopedBookmark::create(platform, urlOf(folder)), handMade("/a/b"),
             RawBookmark()
                 .version(1)
                 .field("/a")
                 .number(7)
                 .number(9)
                 .field("")
                 .field(QByteArray(1, '\0'))
                 .field("/")
                 .bytes}) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        const BookmarkRecord::Layout layout = BookmarkRecord::layout(bytes);
        const BookmarkRecord record = BookmarkRecord::decode(bytes);
        EXPECT_EQ(layout.path, record.path.toUtf8());
        EXPECT_EQ(layout.device, record.device);
        EXPECT_EQ(layout.inode, record.inode);
        EXPECT_EQ(layout.birthTime, record.birthTime);
        EXPECT_EQ(layout.isDirectory, record.isDirectory);
        EXPECT_EQ(layout.mountPoint, record.mountPoint.toUtf8());
        // Built from the record so that it describes the very item; the type follows the directory
        // flag, since the kind is part of the comparison.
        const FileStatus status {record.device, record.inode,
            record.isDirectory ? FileType::directory : FileType::regular, record.birthTime};
        EXPECT_TRUE(layout.isSameItem(status));
        // One inode further on the same device is already another item.
        EXPECT_EQ(
            layout.isSameItem(FileStatus {record.device, record.inode + 1, status.type, status.birthTime}), false);
    }
    // A relative path, a NUL in it and an unknown version are faults of the layout, found without
    // decoding the text.
    EXPECT_THROW(BookmarkRecord::layout(handMade("relative")), PlatformError);
    EXPECT_THROW(BookmarkRecord::layout(handMade(QByteArray("/a\0b", 4))), PlatformError);
    EXPECT_THROW(BookmarkRecord::layout(handMade("/a", 2)), PlatformError);
    // The same bytes pass as a layout and fail when decoded. Whoever works on the layout alone has
    // to call checkText to learn whether a text is valid.
    EXPECT_NO_THROW(BookmarkRecord::layout(handMade("/caf\xC3")));
    EXPECT_THROW(BookmarkRecord::decode(handMade("/caf\xC3")), PlatformError);
    EXPECT_THROW(BookmarkRecord::checkText("caf\xC3"), PlatformError);
    EXPECT_NO_THROW(BookmarkRecord::checkText("caf\xC3\xA9"));
}

TEST(MountTable, ReadsTheKernelsTableWithItsEscapes)
{
    // The mount point is the fifth field of a line. The table writes blanks and backslashes as
    // octal escapes: \040 is a blank and \134 a backslash; the doubled backslash belongs to the
    // C++ literal.
    const QByteArray text = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                            "40 22 8:17 / /media/My\\040Stick rw - vfat /dev/sdb1 rw\n"
                            "41 22 8:18 / /media/back\\134slash rw - vfat /dev/sdb2 rw\n"
                            "broken line\n";
    // The line that cannot be read is skipped and does not spoil the others.
    EXPECT_EQ(ProcMountTable::parse(text),
        (QStringList {QStringLiteral("/"), QStringLiteral("/media/My Stick"), QStringLiteral("/media/back\\slash")}));

    test::TempDir dir;
    EXPECT_EQ(ProcMountTable(dir.writeFile(QStringLiteral("mountinfo"), text)).mountPoints()->size(), 3);
    // A table that cannot be read gives no value, which is kept apart from an empty list, where
    // nothing would be mounted.
    EXPECT_EQ(ProcMountTable(dir.filePath(QStringLiteral("none"))).mountPoints(), std::nullopt);
    // Without a path, the table of the running system is read. If it cannot be, value_or gives an
    // empty list and the check fails without dereferencing nothing.
    EXPECT_TRUE(ProcMountTable().mountPoints().value_or(QStringList()).contains(QStringLiteral("/")));
}

TEST(MountTable, APathLiesOnTheLongestMountPointThatHoldsIt)
{
    test::TempDir dir;
    const QString file = dir.writeFile(QStringLiteral("mountinfo"),
        "1 0 8:1 / / rw - ext4 a rw\n2 1 8:2 / /media/usb rw - vfat b rw\n3 2 8:3 / /media/usb/inner rw - vfat c rw\n");
    MountSnapshot snapshot(std::make_shared<ProcMountTable>(file));
    // "/", "/media/usb" and "/media/usb/inner" all hold this path; the longest wins.
    EXPECT_EQ(snapshot.mountPointOf(QStringLiteral("/media/usb/inner/x")), QStringLiteral("/media/usb/inner"));
    EXPECT_EQ(snapshot.mountPointOf(QStringLiteral("/media/usb")), QStringLiteral("/media/usb"));
    // The path begins with the letters of "/media/usb", but the match must end at a slash or at
    // the end of the path, so only "/" holds it.
    EXPECT_EQ(snapshot.mountPointOf(QStringLiteral("/media/usb2/x")), QStringLiteral("/"));
    EXPECT_TRUE(snapshot.isMounted(QStringLiteral("/media/usb")));
    EXPECT_FALSE(snapshot.isMounted(QStringLiteral("/media/other")));

    MountSnapshot unreadable(std::make_shared<ProcMountTable>(dir.filePath(QStringLiteral("none"))));
    // With no table there is no mount point to name, yet anything asked about counts as mounted,
    // so that a bookmark is not refused for want of evidence.
    EXPECT_EQ(unreadable.mountPointOf(QStringLiteral("/a")), QString());
    EXPECT_TRUE(unreadable.isMounted(QStringLiteral("/media/other")));
}

// Asked by its UTF-8, a mount point gets the answer its text gets, also when the questions alternate.
TEST(MountTable, AMountPointAskedByItsBytesIsAnsweredAsByItsText)
{
    test::TempDir dir;
    const QString file = dir.writeFile(
        QStringLiteral("mountinfo"), "1 0 8:1 / / rw - ext4 a rw\n2 1 8:2 / /media/caf\xC3\xA9 rw - vfat b rw\n");
    MountSnapshot snapshot(std::make_shared<ProcMountTable>(file));
    // Points are repeated, both at once and after others, so an answer kept from an earlier
    // question would be noticed if it were given for the wrong point.
    for (const QByteArray& point : {QByteArray("/"), QByteArray("/media/caf\xC3\xA9"), QByteArray("/media/other"),
             QByteArray("/"), QByteArray("/media/other"), QByteArray("/media/other"), QByteArray("/")}) {
        EXPECT_EQ(snapshot.isMounted(QByteArrayView(point)), snapshot.isMounted(QString::fromUtf8(point)))
            << point.toStdString();
    }
    MountSnapshot unreadable(std::make_shared<ProcMountTable>(dir.filePath(QStringLiteral("none"))));
    // The question by bytes follows the same rule for an unreadable table as the one by text.
    EXPECT_TRUE(unreadable.isMounted(QByteArrayView("/media/other")));
}

// The mount points alone are those of the whole entries, whatever the lines hold.
TEST(MountTable, TheMountPointsAreThoseOfTheEntries)
{
    // Besides two ordinary lines there are an empty one, one with too few fields, a relative mount
    // point, a doubled blank, a line that ends at its mount point, and a last line without a
    // newline.
    const QByteArray text = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                            "\n"
                            "40 22 8:17 / /media/My\\040Stick rw - vfat /dev/sdb1 rw\n"
                            "1 2 3 4\n"
                            "1 2 3 4 relative rw - x y z\n"
                            "1  2 3 4 /doubled rw - x y z\n"
                            "1 2 3 4 /at/the/end\n"
                            "1 2 3 4 /no/newline rw";
    QStringList points;
    for (const MountEntry& entry : ProcMountTable::parseEntries(text))
        points.append(entry.mountPoint);
    EXPECT_EQ(ProcMountTable::parse(text), points);
    // Two empty lists would be equal as well; the count makes sure that the comparison is about
    // real entries.
    EXPECT_EQ(points.size(), 4);
    EXPECT_EQ(ProcMountTable::parse(QByteArray()), QStringList());
}

} // namespace
