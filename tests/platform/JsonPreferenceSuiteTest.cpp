/*
 * Checks a settings store that keeps its values in a JSON file, each under a tag for its type, as
 * in {"integer": "3"}. Several suite objects may stand on one path and must see each other's
 * writes through the file. Many tests are about not losing data: an unreadable file, a lock held
 * elsewhere or a number that JSON cannot hold must leave the stored bytes or value as they were,
 * with a log message as the sign of the refusal.
 */
#include "platform/JsonPreferenceSuite.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>

using namespace plenko;

namespace {

// The file is closed, and so flushed, when it goes out of scope. A failed open ends just this
// helper; the failure is still recorded for the test.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened reads like an empty one, so callers that need to tell them apart
// must check for that themselves.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(JsonPreferenceSuite, KeepsEveryTypeApart)
{
    test::TempDir dir;
    const JsonPreferenceSuiteProvider provider(dir.path());
    auto suite = provider.open(QStringLiteral("io.fennimark.Plenko"));
    ASSERT_TRUE(suite);
    suite->setValue(QStringLiteral("flag"), true);
    // 2^53 + 1, the first whole number a double cannot hold: passed through a JSON number it would
    // come back as 9007199254740992. Integers are stored as text for that reason.
    suite->setValue(QStringLiteral("count"), qint64(9007199254740993));
    suite->setValue(QStringLiteral("ratio"), 0.25);
    suite->setValue(QStringLiteral("name"), QStringLiteral("dark"));

    auto reopened = provider.open(QStringLiteral("io.fennimark.Plenko"));
    EXPECT_EQ(reopened->boolValue(QStringLiteral("flag")), true);
    EXPECT_EQ(reopened->integerValue(QStringLiteral("count")), qint64(9007199254740993));
    EXPECT_EQ(reopened->realValue(QStringLiteral("ratio")), 0.25);
    EXPECT_EQ(reopened->textValue(QStringLiteral("name")), QStringLiteral("dark"));
    // A value of another type reads as absent through the typed accessors.
    EXPECT_EQ(reopened->integerValue(QStringLiteral("flag")), std::nullopt);
    EXPECT_EQ(reopened->boolValue(QStringLiteral("count")), std::nullopt);
    // An integer is not widened to a real, although 9007199254740993 could be converted to one.
    EXPECT_EQ(reopened->realValue(QStringLiteral("count")), std::nullopt);
    EXPECT_EQ(reopened->value(QStringLiteral("missing")), std::nullopt);

    reopened->removeValue(QStringLiteral("flag"));
    EXPECT_EQ(suite->value(QStringLiteral("flag")), std::nullopt) << "the first reader sees the other's change";
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("io.fennimark.Plenko.json"))));
}

TEST(JsonPreferenceSuite, SeesChangesOfAnotherWriter)
{
    test::TempDir dir;
    JsonPreferenceSuite reader(dir.filePath(QStringLiteral("s.json")));
    JsonPreferenceSuite writer(dir.filePath(QStringLiteral("s.json")));
    // Reads before the file exists, so the loop also shows that the reader does not hold on to "no
    // file".
    EXPECT_EQ(reader.value(QStringLiteral("k")), std::nullopt);
    // The values 0 to 4 have one digit each, so the file keeps its size from write to write and
    // the writes follow quickly. A reader that judged by size alone would return an old value.
    for (qint64 i = 0; i < 5; ++i) {
        writer.setValue(QStringLiteral("k"), i);
        EXPECT_EQ(reader.integerValue(QStringLiteral("k")), i);
    }
    writer.setValue(QStringLiteral("other"), true);
    EXPECT_EQ(reader.integerValue(QStringLiteral("k")), 4) << "a write keeps the other keys";
}

// The file's modification time in nanoseconds tells a change apart; one in the year 2286 is past the range.
TEST(JsonPreferenceSuite, ReadsAFileWhoseModificationTimeIsCenturiesAhead)
{
    test::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("s.json"));
    JsonPreferenceSuite(path).setValue(QStringLiteral("k"), qint64(7));
    // 10^10 seconds are 10^19 nanoseconds, more than the 9.22 * 10^18 that a signed 64-bit integer
    // holds. The first entry is the access time, the second the modification time.
    const struct timespec times[2] = {{10'000'000'000, 0}, {10'000'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    EXPECT_EQ(JsonPreferenceSuite(path).integerValue(QStringLiteral("k")), 7);
}

// Whatever stands at the path and cannot be read as a suite reads as no settings, at once, and is never
// written over: every other setting in it would be lost.
TEST(JsonPreferenceSuite, AnUnreadableFileIsNeverOverwritten)
{
    test::TempDir dir;
    // make puts the obstacle at the path it is given; what names the case and also serves as its
    // file name.
    struct Case {
        const char* what;
        std::function<void(const QString&)> make;
    };
    // The oversized file is valid JSON, an empty object with maxFileSize blanks between its
    // braces, and so two bytes over the cap: size is the sole reason to refuse it. Opening the
    // FIFO in the ordinary way would wait for a writer, and reading /dev/zero to its end would not
    // finish.
    const std::vector<Case> cases = {
        {"not JSON", [&](const QString& path) { writeBytes(path, "{ \"k\": {\"integer\": \"1\"}, not json"); }},
        {"a JSON array", [&](const QString& path) { writeBytes(path, "[{\"integer\": \"1\"}]"); }},
        {"larger than the cap",
            [&](const QString& path) {
                writeBytes(path, "{" + QByteArray(JsonPreferenceSuite::maxFileSize, ' ') + "}");
            }},
        {"a FIFO", [](const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); }},
        {"a link to an endless device",
            [](const QString& path) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path)); }},
        {"a folder", [](const QString& path) { ASSERT_TRUE(QDir().mkdir(path)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QString::fromLatin1(c.what) + QStringLiteral(".json"));
        c.make(path);
        const QFileInfo before(path);
        // Only small regular files are read for the comparison, since reading the FIFO or the
        // device would hang the test itself. The others are compared by kind and size.
        const QByteArray bytes = before.isFile() && before.size() < 4096 ? readBytes(path) : QByteArray();

        // Must exist before the suite does, so that messages from its first read are caught as
        // well.
        test::LogCapture log("plenko.platform");
        JsonPreferenceSuite suite(path);
        EXPECT_EQ(suite.value(QStringLiteral("k")), std::nullopt);
        suite.setValue(QStringLiteral("k"), qint64(2));
        suite.removeValue(QStringLiteral("k"));
        EXPECT_EQ(suite.value(QStringLiteral("k")), std::nullopt) << "the write did not happen";

        // A new object, because a QFileInfo keeps the results it has already looked up.
        const QFileInfo after(path);
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
        EXPECT_EQ(after.isFile(), before.isFile());
        EXPECT_EQ(after.isDir(), before.isDir());
        EXPECT_EQ(after.size(), before.size());
        if (!bytes.isEmpty()) {
            EXPECT_EQ(readBytes(path), bytes) << "byte for byte as it was";
        }
        // Two separate messages are expected, one for the failed read and one for the refused
        // write.
        EXPECT_TRUE(log.contains({path, QStringLiteral("cannot be read")})) << log.messages().join(u'\n').toStdString();
        EXPECT_TRUE(log.contains({path, QStringLiteral("not written")})) << log.messages().join(u'\n').toStdString();
    }
}

TEST(JsonPreferenceSuite, AWriteKeepsEntriesOfAnUnknownShapeAndAnEmptyFileIsWrittenOver)
{
    test::TempDir dir;
    // Beside one proper entry stand an unknown type tag, a bare number and an object with two
    // members. They read as absent, yet a write has to carry them along, or it would destroy what
    // it does not understand.
    const QString path = dir.writeFile(QStringLiteral("s.json"),
        R"({"flag": {"bool": true}, "later": {"colour": "#FFFFFF"}, "plain": 5, "pair": {"a": 1, "b": 2}})");
    JsonPreferenceSuite suite(path);
    EXPECT_EQ(suite.boolValue(QStringLiteral("flag")), true);
    EXPECT_EQ(suite.value(QStringLiteral("later")), std::nullopt);
    suite.setValue(QStringLiteral("count"), qint64(3));

    // Compares parsed objects, so the layout and the order of the keys in the file are free to
    // change.
    QJsonObject expected = QJsonDocument::fromJson(R"({"flag": {"bool": true}, "later": {"colour": "#FFFFFF"},
        "plain": 5, "pair": {"a": 1, "b": 2}, "count": {"integer": "3"}})")
                               .object();
    EXPECT_EQ(QJsonDocument::fromJson(readBytes(path)).object(), expected);

    // An empty file holds nothing that could be lost, so unlike the broken files above it is
    // treated as a suite without settings and may be written.
    const QString empty = dir.writeFile(QStringLiteral("empty.json"));
    JsonPreferenceSuite(empty).setValue(QStringLiteral("flag"), false);
    EXPECT_EQ(JsonPreferenceSuite(empty).boolValue(QStringLiteral("flag")), false);
}

TEST(JsonPreferenceSuite, RefusesANonFiniteRealAndAWriteWithoutTheLock)
{
    test::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("s.json"));
    // No waiting for the lock, so the refused writes further down return at once.
    JsonPreferenceSuite suite(path, std::chrono::milliseconds(0));
    suite.setValue(QStringLiteral("ratio"), 0.5);
    const QByteArray bytes = readBytes(path);

    test::LogCapture log("plenko.platform");
    // JSON has no notation for infinity or NaN, and Qt writes them as null, which would wipe out
    // the stored 0.5.
    for (double bad : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
             std::numeric_limits<double>::quiet_NaN()})
        suite.setValue(QStringLiteral("ratio"), bad);
    EXPECT_EQ(suite.realValue(QStringLiteral("ratio")), 0.5) << "never stored as null";
    EXPECT_TRUE(log.contains({QStringLiteral("ratio"), QStringLiteral("not a finite number")}));

    // Another writer holds the suite's lock.
    QLockFile held(path + QStringLiteral(".lock"));
    // Taken by the name the suite itself uses, its path plus ".lock". lock() waits without a
    // limit, so getting past this line also shows that the suite let go after its earlier write.
    ASSERT_TRUE(held.lock());
    suite.setValue(QStringLiteral("ratio"), 0.75);
    suite.removeValue(QStringLiteral("ratio"));
    // Both the write and the removal were dropped, while reading goes on without the lock.
    EXPECT_EQ(readBytes(path), bytes);
    EXPECT_EQ(suite.realValue(QStringLiteral("ratio")), 0.5);
    EXPECT_TRUE(log.contains({path, QStringLiteral("locked")})) << log.messages().join(u'\n').toStdString();
    held.unlock();
    // The same object writes again once the lock is free; a refused write does not put it out of
    // use.
    suite.setValue(QStringLiteral("ratio"), 0.75);
    EXPECT_EQ(JsonPreferenceSuite(path).realValue(QStringLiteral("ratio")), 0.75);
}

TEST(JsonPreferenceSuite, RefusesNamesThatAreNotOneFileName)
{
    test::TempDir dir;
    const JsonPreferenceSuiteProvider provider(dir.path());
    // The name becomes part of a path, so "../x" would lead out of the provider's folder and "a/b"
    // into a subfolder. A refused name gives a null suite, which callers must check for.
    for (const QString& name : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("../x"),
             QStringLiteral("a/b"), QStringLiteral("a\nb")})
        EXPECT_FALSE(provider.open(name)) << name.toStdString();
    // Without a folder even a proper name is refused, as the file would otherwise land relative to
    // the working directory or the root.
    EXPECT_FALSE(JsonPreferenceSuiteProvider(QString()).open(QStringLiteral("fine")));
}

} // namespace
