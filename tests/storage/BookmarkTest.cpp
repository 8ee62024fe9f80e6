/*
 * Checks how a folder is bookmarked as bytes and found again after it was renamed, deleted,
 * recreated or its volume was unmounted. create writes a versioned record of the path and the
 * item's identity; resolve decodes it, consults the mount table, looks for the recorded item and
 * otherwise falls back to the recorded path. When the item has moved, resolve also makes fresh
 * bytes inside an access scope that it closes again. The fakes count scopes and status calls, so
 * tests can check that none is left open or made needlessly. The last two tests cover parsing the
 * mount table and finding the mount point of a path.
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
    QByteArray bytes = QByteArray(BookmarkRecord::magic, BookmarkRecord::magicSize);

    // A single bare byte: unlike the fields after it, the version has no length in front.
    RawBookmark& version(quint8 value)
    {
        bytes.append(static_cast<char>(value));
        return *this;
    }
    // Four bytes, highest first. Callable on its own so that a test can announce a length that the
    // bytes after it do not fill.
    RawBookmark& length(quint32 value)
    {
        char buffer[4];
        qToBigEndian(value, buffer);
        bytes.append(buffer, 4);
        return *this;
    }
    // Writes the length and then the bytes: "/a/b" becomes 00 00 00 04 2f 61 2f 62, and an empty
    // value is four zero bytes.
    RawBookmark& field(const QByteArray& value)
    {
        length(static_cast<quint32>(value.size()));
        bytes.append(value);
        return *this;
    }
    // A number is itself a field, eight bytes long and highest byte first, so it takes twelve
    // bytes with its length.
    RawBookmark& number(quint64 value)
    {
        char buffer[8];
        qToBigEndian(value, buffer);
        return field(QByteArray(buffer, 8));
    }
};

// A well-formed record when the path is absolute and the version is 1: the path, two numbers, an
// empty field, one byte of value 1 and a last empty field. Other arguments give records that must
// be refused.
QByteArray handMade(const QByteArray& path, quint8 version = 1)
{
    return RawBookmark().version(version).field(path).number(1).number(2).field("").field("\1").field("").bytes;
}

class Bookmark : public test::FilePlatformTest {
protected:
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
    // Eight bytes of magic and the version byte 1; the length 9 is given to match.
    EXPECT_TRUE(bytes.startsWith(QByteArray("PlenkoBM\x01", 9)));

    const ResolvedBookmark resolved = SecurityScopedBookmark::resolve(platform, bytes);
    EXPECT_EQ(resolved.url, urlOf(folder));
    EXPECT_EQ(resolved.refreshedData, std::nullopt);
    EXPECT_EQ(fakes.service->accessStarts(), 0);
}

TEST_F(Bookmark, AFolderRenamedInPlaceIsStaleAndRefreshedInsideAClosedScope)
{
    const QString folder = dir.makeFolder(QStringLiteral("Before"));
    const QByteArray bytes = SecurityScopedBookmark::create(platform, urlOf(folder));
    const QString renamed = dir.filePath(QStringLiteral("After"));
    // A rename within one folder keeps the inode, which is how the item is recognised. The new
    // folder made next has the old path but another inode, so looking at the path first would pick
    // the wrong one.
    ASSERT_TRUE(QDir().rename(folder, renamed));
    // A new folder under the old name does not take the bookmark.
    dir.makeFolder(QStringLiteral("Before"));

    const ResolvedBookmark resolved = SecurityScopedBookmark::resolve(platform, bytes);
    EXPECT_EQ(resolved.url, urlOf(renamed));
    ASSERT_TRUE(resolved.refreshedData);
    // Exactly one scope was opened, for the new location and not the recorded one, and the same
    // one was closed after the fresh bytes were made.
    EXPECT_EQ(fakes.bookmarks->started, QList<QUrl> {urlOf(renamed)});
    EXPECT_EQ(fakes.bookmarks->stopped, QList<QUrl> {urlOf(renamed)});

    // The refreshed bytes must resolve without being stale again; otherwise a caller that stores
    // them would rewrite the bookmark on each resolve.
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
    // Calls the system's rename with encoded names, so the byte-order mark reaches the disk as
    // part of the name.
    ASSERT_EQ(::rename(QFile::encodeName(folder).constData(), QFile::encodeName(renamed).constData()), 0);

    const ResolvedBookmark resolved = SecurityScopedBookmark::resolve(platform, bytes);
    EXPECT_EQ(resolved.url, urlOf(renamed));
    ASSERT_TRUE(resolved.refreshedData);
    EXPECT_EQ(BookmarkRecord::decode(*resolved.refreshedData).path, renamed);
}

TEST_F(Bookmark, AStaleBookmarkThatCannotBeMadeAgainStillResolves)
{
    const QString folder = dir.makeFolder(QStringLiteral("Before"));
    const QByteArray bytes = SecurityScopedBookmark::create(platform, urlOf(folder));
    ASSERT_TRUE(QDir().rename(folder, dir.filePath(QStringLiteral("After"))));

    // Set only now, as the first bookmark had to succeed. The folder is still found; just the
    // fresh bytes are missing, and the scope opened for making them must be closed on this failing
    // path too.
    fakes.bookmarks->failsToCreate = true;
    const ResolvedBookmark resolved = SecurityScopedBookmark::resolve(platform, bytes);
    EXPECT_EQ(resolved.url, urlOf(dir.filePath(QStringLiteral("After"))));
    EXPECT_EQ(resolved.refreshedData, std::nullopt);
    EXPECT_EQ(fakes.bookmarks->stopped.size(), 1);
    EXPECT_EQ(fakes.openScopes(), 0);
}

TEST_F(Bookmark, OtherwiseTheRecordedPathNotStale)
{
    const QString folder = dir.makeFolder(QStringLiteral("Project"));
    const QByteArray bytes = SecurityScopedBookmark::create(platform, urlOf(folder));

    ASSERT_TRUE(QDir(folder).removeRecursively());
    // The result keeps the recorded path and carries the failed status with ENOENT, so a caller
    // can learn that the folder is gone without looking a second time.
    EXPECT_EQ(SecurityScopedBookmark::resolve(platform, bytes),
        (ResolvedBookmark {urlOf(folder), std::nullopt, StatResult {ENOENT, {}}}));

    // Made again at the same path: another inode, the same place.
    dir.makeFolder(QStringLiteral("Project"));
    // The recorded path leads to a folder again, so there are no fresh bytes, although the inode
    // in the record is out of date.
    const ResolvedBookmark recreated = SecurityScopedBookmark::resolve(platform, bytes);
    EXPECT_EQ(recreated.url, urlOf(folder));
    EXPECT_EQ(recreated.refreshedData, std::nullopt);

    // Hand-made bytes with an inode that is nowhere, and a parent folder that does not exist.
    EXPECT_EQ(SecurityScopedBookmark::resolve(platform, handMade(folder.toUtf8())).url, urlOf(folder));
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
    // The record names "Gone" but carries the identity of "Other". Taken as it is, it matches and
    // resolves to "Other" like a rename would; the variants below change one property each and
    // must fall back to the recorded path.
    const BookmarkRecord same {gone, status.device, status.inode, status.birthTime, true, QString()};
    const auto resolvedPath = [&](BookmarkRecord record) {
        return SecurityScopedBookmark::resolve(platform, record.encode()).url.toLocalFile();
    };

    EXPECT_EQ(resolvedPath(same), other);
    BookmarkRecord file = same;
    file.isDirectory = false;
    EXPECT_EQ(resolvedPath(file), gone);
    // Not each file system reports a birth time, so the comparison is tried only where there is
    // one. A difference of 1 is enough to reject the match.
    if (status.birthTime) {
        BookmarkRecord older = same;
        older.birthTime = *status.birthTime - 1;
        EXPECT_EQ(resolvedPath(older), gone);
    }
}

TEST_F(Bookmark, AVolumeNoLongerMountedFailsAndIsLeftAlone)
{
    const QString folder = dir.makeFolder(QStringLiteral("On the stick"));
    const QByteArray bytes = SecurityScopedBookmark::create(platform, urlOf(folder));
    EXPECT_EQ(BookmarkRecord::decode(bytes).mountPoint, dir.path());

    fakes.mounts->unmounted = {dir.path()};
    expectUnresolvable(bytes, QStringLiteral("The volume at %1 is not mounted.").arg(dir.path()));
    // The mount table is consulted before the file system: the count stays at the one call from
    // create, so a missing volume fails without its path being touched.
    EXPECT_EQ(fakes.files->statusCalls, 1) << "only the one made when bookmarking";

    // A table that cannot be read proves nothing gone.
    fakes.mounts->unreadable = true;
    EXPECT_EQ(SecurityScopedBookmark::resolve(platform, bytes).url, urlOf(folder));
}

TEST_F(Bookmark, MakingOneFailsWithThePathAndTheSystemsText)
{
    const QString missing = dir.filePath(QStringLiteral("gone/Project"));
    expectThrows<BookmarkError>([&] { SecurityScopedBookmark::create(platform, urlOf(missing)); },
        [&](const BookmarkError& e) {
            EXPECT_EQ(e.kind, BookmarkError::Kind::couldNotCreate);
            EXPECT_EQ(e.path, missing);
            EXPECT_EQ(e.description(),
                QStringLiteral("Could not bookmark ") + missing + QStringLiteral(": No such file or directory"));
        });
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
    // The service refuses the URL as well, with its own error type, so the rule also holds for
    // code that calls it directly.
    expectThrows<PlatformError>(
        [&] { fakes.service->create(url); }, [&](const PlatformError& e) { EXPECT_EQ(e.message, reason); });
}

TEST_F(Bookmark, BytesThatAreNotAReadableBookmarkFailWithAClearText)
{
    const QString notOurs = QStringLiteral("The data is not a Plenko bookmark.");
    const QString damaged = QStringLiteral("The bookmark data is damaged.");
    // 54 bytes long: 8 of magic, 1 of version, 8 for the path, 12 for each number, then 4, 5 and
    // 4. The loop at the end cuts it to 0 to 53 bytes: below 8 the magic is incomplete and the
    // data is not ours, from 8 on it is damaged.
    const QByteArray valid = handMade("/a/b");
    struct Case {
        QByteArray bytes;
        QString text;
    };
    // The magic is judged first, then the version, then the fields. Damaged are a byte left over
    // after the last field, a length beyond the end, numbers of four bytes where eight are due, a
    // flag byte that is 2 or absent, a path that is relative, empty, holds a null or stops inside
    // a UTF-8 character, and a last field that is not an absolute path.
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
    // A fixed seed makes the rounds repeat exactly, so a failure can be reproduced.
    QRandomGenerator random(20240611);
    Card card;
    card.id = QStringLiteral("C");
    for (int round = 0; round < 3000; ++round) {
        if (round % 2 == 0) {
            card.bookmark = QByteArray(random.bounded(64), '\0');
            for (char& byte : card.bookmark)
                byte = static_cast<char>(random.bounded(256));
        } else {
            card.bookmark = valid;
            // Odd rounds change one byte of a valid bookmark and then cut it. bounded excludes its
            // upper limit, so the index stays inside the array, while the + 1 on the next line
            // lets the full length occur too.
            card.bookmark[random.bounded(valid.size())] = static_cast<char>(random.bounded(256));
            card.bookmark.truncate(random.bounded(valid.size() + 1));
        }
        CardResolution resolution;
        EXPECT_NO_THROW(resolution = CardResolution::resolve(platform, card)) << card.bookmark.toHex().toStdString();
        EXPECT_EQ(resolution.cardID, card.id);
        // The two must agree in each round: available means no failure text, and anything else
        // must explain itself.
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
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("target-gone")), dangling));
    const QString refused = dir.filePath(QStringLiteral("refused"));
    const QString notPermitted = dir.filePath(QStringLiteral("not-permitted"));
    const QString looping = dir.filePath(QStringLiteral("looping"));
    // The errors come from the fake, so the outcome does not depend on the rights of the user who
    // runs the test.
    fakes.files->refused = {{refused, EACCES}, {notPermitted, EPERM}, {looping, ELOOP}};

    const Outcome permission = Outcome::withProblem(SecurityScopedBookmark::permissionText());
    struct Case {
        QString path;
        Outcome asFolder;
        Outcome asFile;
    };
    // EACCES and EPERM give the permission text, while ELOOP counts as nothing at the path, like a
    // missing item. A link whose target is gone is usable both as a folder and as a file.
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
        EXPECT_EQ(SecurityScopedBookmark::accessProblem(platform, urlOf(c.path), true), c.asFolder)
            << c.path.toStdString();
        EXPECT_EQ(SecurityScopedBookmark::accessProblem(platform, urlOf(c.path), false), c.asFile)
            << c.path.toStdString();
    }
    EXPECT_EQ(fakes.service->accessStarts(), 0);

    // A stat just taken is used instead of looking again.
    const int before = fakes.files->statusCalls;
    const StatResult seen = fakes.files->status(file);
    // The status belongs to the file but the URL to the folder. The answer "A file is at this
    // path" can therefore come only from the status passed in; a fresh look would have found the
    // folder usable.
    EXPECT_EQ(SecurityScopedBookmark::accessProblem(platform, urlOf(folder), true, seen), cases[1].asFolder);
    EXPECT_EQ(fakes.files->statusCalls, before + 1);
}

TEST_F(Bookmark, AScopeIsStoppedOnceAndOnlyWhenItStarted)
{
    const QUrl url = urlOf(dir.path());
    {
        // A refused scope still hands out its URL, but its destructor must not call stop, as there
        // is no start to balance.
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
        EXPECT_TRUE(fakes.bookmarks->stopped.isEmpty());
    }
    // The stop came from the destructor at the end of the block, not earlier. The refused attempt
    // is not counted, so there is one start and one stop.
    EXPECT_EQ(fakes.bookmarks->stopped, QList<QUrl> {url});
    EXPECT_EQ(fakes.service->accessStarts(), 1);
    EXPECT_EQ(fakes.service->accessStops(), 1);
}

TEST(MountTable, ReadsTheKernelsTableWithItsEscapes)
{
    // The mount point is the fifth column, in which the kernel writes special characters as a
    // backslash and three octal digits: \040 is 32, a space, and \134 is 92, a backslash. The line
    // with too few columns is skipped and does not spoil the rest.
    const QByteArray text = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                            "40 22 8:17 / /media/My\\040Stick rw - vfat /dev/sdb1 rw\n"
                            "41 22 8:18 / /media/back\\134slash rw - vfat /dev/sdb2 rw\n"
                            "broken line\n";
    EXPECT_EQ(ProcMountTable::parse(text),
        (QStringList {QStringLiteral("/"), QStringLiteral("/media/My Stick"), QStringLiteral("/media/back\\slash")}));

    test::TempDir dir;
    EXPECT_EQ(ProcMountTable(dir.writeFile(QStringLiteral("mountinfo"), text)).mountPoints()->size(), 3);
    // A file that cannot be read gives no value, which is not the same as an empty list;
    // MountSnapshot relies on that difference below.
    EXPECT_EQ(ProcMountTable(dir.filePath(QStringLiteral("none"))).mountPoints(), std::nullopt);
    EXPECT_TRUE(ProcMountTable().mountPoints().value_or(QStringList()).contains(QStringLiteral("/")));
}

TEST(MountTable, APathLiesOnTheLongestMountPointThatHoldsIt)
{
    test::TempDir dir;
    const QString file = dir.writeFile(QStringLiteral("mountinfo"),
        "1 0 8:1 / / rw - ext4 a rw\n2 1 8:2 / /media/usb rw - vfat b rw\n3 2 8:3 / /media/usb/inner rw - vfat c rw\n");
    MountSnapshot snapshot(std::make_shared<ProcMountTable>(file));
    EXPECT_EQ(snapshot.mountPointOf(QStringLiteral("/media/usb/inner/x")), QStringLiteral("/media/usb/inner"));
    EXPECT_EQ(snapshot.mountPointOf(QStringLiteral("/media/usb")), QStringLiteral("/media/usb"));
    // The path begins with the text "/media/usb", but the match must end at a slash or at the end
    // of the path, so it lies on "/".
    EXPECT_EQ(snapshot.mountPointOf(QStringLiteral("/media/usb2/x")), QStringLiteral("/"));
    EXPECT_TRUE(snapshot.isMounted(QStringLiteral("/media/usb")));
    EXPECT_FALSE(snapshot.isMounted(QStringLiteral("/media/other")));

    // Without a table no mount point can be named, yet isMounted says yes. Saying no would make
    // bookmarks fail on volumes that may well be there.
    MountSnapshot unreadable(std::make_shared<ProcMountTable>(dir.filePath(QStringLiteral("none"))));
    EXPECT_EQ(unreadable.mountPointOf(QStringLiteral("/a")), QString());
    EXPECT_TRUE(unreadable.isMounted(QStringLiteral("/media/other")));
}

} // namespace
