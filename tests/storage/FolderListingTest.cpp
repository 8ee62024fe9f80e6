/*
 * Lists real temporary folders through FolderEntry::contents and checks the order, names and
 * errors that come back. The fixture's fakes can refuse chosen paths, which produces errors that
 * are hard to arrange on a real file system. A folder that cannot be listed raises a PlatformError
 * with the system's code, whereas a single entry that cannot be examined stays in the list and
 * merely loses its folder mark.
 */
#include "platform/PlatformError.h"
#include "storage/FolderEntry.h"
#include "support/FakeFilePlatform.h"
#include "support/Printers.h"
#include "support/SQLiteFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

using namespace plenko;
using plenko::test::expectThrows;

namespace {

class FolderListing : public test::FilePlatformTest {
protected:
    QList<FolderEntry> list(const QString& folder)
    {
        return FolderEntry::contents(platform, QUrl::fromLocalFile(folder));
    }
    // Marks folders with a trailing slash, so that one list comparison checks order and kind
    // together.
    static QStringList names(const QList<FolderEntry>& entries)
    {
        QStringList result;
        for (const FolderEntry& entry : entries)
            result.append(entry.name + (entry.isDirectory ? QStringLiteral("/") : QString()));
        return result;
    }
};

TEST_F(FolderListing, FoldersFirstThenNamesInTheFileManagersOrder)
{
    const QString folder = dir.makeFolder(QStringLiteral("Project"));
    for (const char* file :
        {"file10.txt", "file9.txt", "beta.md", "Alpha.md", "Zeta", "zz sub/inner.txt", ".hidden", ".git/config"})
        dir.writeFile(QStringLiteral("Project/") + QString::fromUtf8(file));
    dir.makeFolder(QStringLiteral("Project/Another"));

    const QList<FolderEntry> entries = list(folder);
    // Digits compare as numbers, so file9 precedes file10, although "1" sorts before "9" as text.
    // Case does not count either: by character code Zeta would come before beta. The two dot names
    // are left out.
    EXPECT_EQ(names(entries),
        (QStringList {QStringLiteral("Another/"), QStringLiteral("zz sub/"), QStringLiteral("Alpha.md"),
            QStringLiteral("beta.md"), QStringLiteral("file9.txt"), QStringLiteral("file10.txt"),
            QStringLiteral("Zeta")}));
    EXPECT_EQ(entries.first(),
        (FolderEntry {QUrl::fromLocalFile(folder + QStringLiteral("/Another")), QStringLiteral("Another"), true}));
    // An empty folder gives an empty list, not an error.
    EXPECT_EQ(list(dir.makeFolder(QStringLiteral("Empty"))), QList<FolderEntry>());
}

// Qt's decoding drops a leading byte-order mark and puts U+FFFD for bytes that are not UTF-8, so both
// names would be listed as another file's. The mark is kept; a name that no text stands for is left out.
TEST_F(FolderListing, EachEntryIsTheTextOfItsOwnNameOrIsLeftOut)
{
    const QString folder = dir.makeFolder(QStringLiteral("Names"));
    // The second name is the first with a byte-order mark in front. The third really contains
    // U+FFFD, while the fourth has a lone byte E9, which is not valid UTF-8; decoded with a
    // replacement character, it would read exactly like the third.
    const QByteArray names[] = {"secret.txt", "\xEF\xBB\xBFsecret.txt", "caf\xEF\xBF\xBD.txt", "caf\xE9.txt"};
    for (const QByteArray& name : names) {
        const QByteArray path = QFile::encodeName(folder) + '/' + name;
        // Created from raw bytes, since a QString cannot carry the fourth name. O_EXCL makes the
        // call fail if a name already exists, so four successes mean four separate files.
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0) << name.toHex().toStdString();
        ::close(fd);
    }

    QSet<QByteArray> listed;
    for (const FolderEntry& entry : list(folder)) {
        EXPECT_EQ(entry.url, QUrl::fromLocalFile(folder + u'/' + entry.name));
        // Turns the URL back into file name bytes and cuts off the folder and its slash, which is
        // the extra 1. Comparing bytes tells apart names that may look the same as text.
        listed.insert(QFile::encodeName(entry.url.toLocalFile()).mid(QFile::encodeName(folder).size() + 1));
    }
    EXPECT_EQ(listed, (QSet<QByteArray> {names[0], names[1], names[2]}));
}

TEST_F(FolderListing, AFolderThatCannotBeListedThrowsTheSystemsError)
{
    const QString refused = dir.makeFolder(QStringLiteral("Refused"));
    // The fake supplies the refusal, so the case does not depend on permission bits, which would
    // not stop root.
    fakes.files->refused[refused] = EACCES;
    struct Case {
        QString path;
        int code;
    };
    const std::vector<Case> cases = {
        {dir.filePath(QStringLiteral("none")), ENOENT},
        {dir.writeFile(QStringLiteral("file.txt")), ENOTDIR},
        {refused, EACCES},
    };
    for (const Case& c : cases) {
        expectThrows<PlatformError>(
            [&] { list(c.path); }, [&](const PlatformError& e) { EXPECT_EQ(e.code, c.code) << c.path.toStdString(); });
    }
    expectThrows<PlatformError>([&] { list(dir.filePath(QStringLiteral("none"))); },
        [&](const PlatformError& e) {
            EXPECT_EQ(
                e.description(), dir.filePath(QStringLiteral("none")) + QStringLiteral(": No such file or directory"));
        });
}

// QDir would read these as the working directory (or a folder in it) and list that instead.
TEST_F(FolderListing, AURLThatIsNotAnAbsoluteLocalFileThrowsTheListingError)
{
    // An empty URL, two schemes that are not local, and a file URL whose path is relative.
    for (const QUrl& url : {QUrl(), QUrl(QStringLiteral("https://example.com/folder")),
             QUrl(QStringLiteral("smb://server/share")), QUrl::fromLocalFile(QStringLiteral("relative/folder"))}) {
        expectThrows<PlatformError>([&] { FolderEntry::contents(platform, url); },
            [&](const PlatformError& e) {
                EXPECT_EQ(e.code, ENOENT);
                // PreferLocalFile shows a plain path for a file URL and the full URL for the
                // others.
                EXPECT_EQ(e.description(),
                    url.toDisplayString(QUrl::PreferLocalFile) + QStringLiteral(": No such file or directory"));
            });
    }
}

TEST_F(FolderListing, AnEntryThatCannotBeExaminedIsListedAsAPlainEntry)
{
    const QString folder = dir.makeFolder(QStringLiteral("Project"));
    const QString locked = dir.makeFolder(QStringLiteral("Project/Locked"));
    dir.makeFolder(QStringLiteral("Project/Open"));
    dir.writeFile(QStringLiteral("Project/note.txt"));
    // The two settings work together: with the entry types hidden, an entry's kind has to come
    // from examining it, and that is refused for Locked.
    fakes.files->hidesEntryTypes = true;
    fakes.files->refused[locked] = EACCES;

    // Locked is really a folder, but it is sorted among the plain entries, after Open.
    EXPECT_EQ(names(list(folder)),
        (QStringList {QStringLiteral("Open/"), QStringLiteral("Locked"), QStringLiteral("note.txt")}));
}

} // namespace
