/*
 * Tests reading and writing of extended attributes, with the Finder tag list as the main value. A
 * typed suite first holds the Linux implementation and the in-memory double to one contract. The
 * tests after it check the real system calls on temporary files, including an exchange with
 * getfattr and setfattr. Where the kernel cannot be made to misbehave on demand, functions that
 * stand for the system calls are passed in, which makes races and error numbers repeatable.
 * Failures are caught by errorOf and compared by kind, operation, number and text.
 */
#include "platform/ExtendedAttributes.h"
#include "platform/FinderTagList.h"
#include "support/FakeExtendedAttributes.h"
#include "support/TempDir.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

using namespace plenko;
using Kind = ExtendedAttributeError::Kind;
using Operation = ExtendedAttributeError::Operation;

namespace {

const QByteArray tagName = finderTagAttributeName;

// An absent result means the call finished without throwing. Only ExtendedAttributeError is
// caught; another exception type passes through and fails the test.
template <typename Call>
std::optional<ExtendedAttributeError> errorOf(Call&& call)
{
    try {
        call();
    } catch (const ExtendedAttributeError& error) {
        return error;
    }
    return std::nullopt;
}

// What both the system and the test double must do, so that the double can stand in for it.
template <typename Implementation>
class ExtendedAttributesContract : public ::testing::Test {
protected:
    // The folder's initialiser uses this directory, so it has to be declared first.
    test::TempDir dir;
    const QString folder = dir.makeFolder(QStringLiteral("Folder"));
    Implementation attributes;
};

using Implementations = ::testing::Types<LinuxExtendedAttributes, test::FakeExtendedAttributes>;
// Each typed test below runs once per listed type, so a new implementation joins the contract by
// being added to that list.
TYPED_TEST_SUITE(ExtendedAttributesContract, Implementations);

} // namespace

TYPED_TEST(ExtendedAttributesContract, ReadsBackWhatWasWrittenLastUnderEachName)
{
    // The fixture is a template, so its members are reached through this. Binding to the interface
    // makes both implementations run through the same virtual calls.
    ExtendedAttributes& attributes = this->attributes;
    const QByteArray tags = encodeFinderTagList({QStringLiteral("Red\n6"), QStringLiteral("Plenko: Complete")});
    attributes.write(this->folder, tagName, tags);
    // A second name on the same folder shows that values are kept apart by name and not only by
    // path.
    attributes.write(this->folder, "user.other", "x");
    EXPECT_EQ(attributes.read(this->folder, tagName), tags);
    EXPECT_EQ(attributes.read(this->folder, "user.other"), "x");

    // Replaced by a longer, then a shorter, then an empty value.
    attributes.write(this->folder, tagName, tags + tags);
    EXPECT_EQ(attributes.read(this->folder, tagName), tags + tags);
    attributes.write(this->folder, tagName, "ab");
    // After a value twice as long as the tag list, just the two new bytes may come back, with no
    // remainder of the old value.
    EXPECT_EQ(attributes.read(this->folder, tagName), "ab");
    attributes.write(this->folder, tagName, QByteArray());
    // An empty value is still a stored one: reading it returns no bytes, while an attribute that
    // was never written throws.
    EXPECT_EQ(attributes.read(this->folder, tagName), QByteArray());
}

TYPED_TEST(ExtendedAttributesContract, FreshFolderHasNoSuchAttribute)
{
    const ExtendedAttributes& attributes = this->attributes;
    const auto error = errorOf([&] { attributes.read(this->folder, tagName); });
    ASSERT_TRUE(error);
    // The kind is what callers can branch on, while the error number and text keep the system's
    // own answer. The double must match in all of them, down to the name of the system call.
    EXPECT_EQ(error->kind, Kind::noSuchAttribute);
    EXPECT_EQ(error->operation, Operation::read);
    EXPECT_EQ(error->errorNumber, ENODATA);
    EXPECT_EQ(error->description(), QStringLiteral("getxattr failed: No data available (errno 61)"));
}

TEST(LinuxExtendedAttributes, ReportsAMissingPathAsOtherFailure)
{
    test::TempDir dir;
    // The path is only composed, not created, so both calls meet an item that does not exist.
    const QString missing = dir.filePath(QStringLiteral("gone"));
    LinuxExtendedAttributes attributes;

    const auto readError = errorOf([&] { attributes.read(missing, tagName); });
    ASSERT_TRUE(readError);
    EXPECT_EQ(readError->kind, Kind::other);
    EXPECT_EQ(readError->errorNumber, ENOENT);
    EXPECT_EQ(readError->description(), QStringLiteral("getxattr failed: No such file or directory (errno 2)"));

    const auto writeError = errorOf([&] { attributes.write(missing, tagName, "x"); });
    ASSERT_TRUE(writeError);
    EXPECT_EQ(writeError->kind, Kind::other);
    EXPECT_EQ(writeError->operation, Operation::write);
    EXPECT_EQ(writeError->description(), QStringLiteral("setxattr failed: No such file or directory (errno 2)"));
    // A failed write must not leave a new file behind at the path.
    EXPECT_FALSE(QFile::exists(missing));

    // A NUL would make the system call name a different item.
    const auto nulError = errorOf([&] { attributes.read(dir.path() + QChar(u'\0') + QStringLiteral("x"), tagName); });
    ASSERT_TRUE(nulError);
    // Cut at the NUL, the path would name the existing directory, and the answer would be ENODATA.
    // EINVAL shows that the path was refused as a whole.
    EXPECT_EQ(nulError->errorNumber, EINVAL);
}

TEST(LinuxExtendedAttributes, ReportsARefusedWriteAsPermissionDenied)
{
    // The kernel keeps user attributes only on files and folders; it refuses them on a FIFO even to root.
    test::TempDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    // The mode lets the owner read and write, so the refusal comes from the kind of item and not
    // from its permission bits.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0) << std::strerror(errno);
    LinuxExtendedAttributes attributes;
    const auto error = errorOf([&] { attributes.write(fifo, tagName, "x"); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, Kind::permissionDenied);
    EXPECT_EQ(error->errorNumber, EPERM);
    EXPECT_EQ(error->description(), QStringLiteral("setxattr failed: Operation not permitted (errno 1)"));
}

TEST(LinuxExtendedAttributes, FollowsSymbolicLinks)
{
    test::TempDir dir;
    const QString folder = dir.makeFolder(QStringLiteral("Folder"));
    const QString link = dir.filePath(QStringLiteral("Link"));
    ASSERT_TRUE(QFile::link(folder, link));
    LinuxExtendedAttributes attributes;
    // Writing by way of the link and reading from the folder itself proves that the value landed
    // on the target.
    attributes.write(link, tagName, "through the link");
    EXPECT_EQ(attributes.read(folder, tagName), "through the link");
}

TEST(LinuxExtendedAttributes, StoresTheBinaryPropertyListWhereSystemToolsFindIt)
{
    const QString getfattr = QStandardPaths::findExecutable(QStringLiteral("getfattr"));
    const QString setfattr = QStandardPaths::findExecutable(QStringLiteral("setfattr"));
    // Missing tools fail the test instead of skipping it, so this check cannot drop out unnoticed.
    ASSERT_FALSE(getfattr.isEmpty()) << "getfattr (package attr) is not installed";
    ASSERT_FALSE(setfattr.isEmpty()) << "setfattr (package attr) is not installed";
    test::TempDir dir;
    const QString folder = dir.makeFolder(QStringLiteral("Folder"));
    const QStringList entries = {QStringLiteral("Work\n6"), QStringLiteral("Plenko: Waiting")};
    LinuxExtendedAttributes attributes;
    attributes.write(folder, tagName, encodeFinderTagList(entries));

    QProcess reader;
    // The option --only-values prints the raw bytes without a name or an encoding, so the output
    // can be decoded directly.
    reader.start(getfattr,
        {QStringLiteral("--absolute-names"), QStringLiteral("--only-values"), QStringLiteral("-n"),
            QString::fromLatin1(tagName), folder});
    ASSERT_TRUE(reader.waitForFinished(30000));
    ASSERT_EQ(reader.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QByteArray stored = reader.readAllStandardOutput();
    // These eight bytes open a binary property list; the decoder alone would not show which form
    // was stored.
    EXPECT_TRUE(stored.startsWith("bplist00"));
    EXPECT_EQ(decodeFinderTagList(stored), entries);

    // And the other way round: a value another program stored reads back byte for byte.
    const QByteArray foreign = encodeFinderTagList({QStringLiteral("Blue\n4")});
    QProcess writer;
    // The value goes in as hexadecimal after 0x, since a program argument cannot carry the NUL
    // bytes a binary value may contain.
    writer.start(setfattr,
        {QStringLiteral("-n"), QString::fromLatin1(tagName), QStringLiteral("-v"),
            QStringLiteral("0x") + QString::fromLatin1(foreign.toHex()), folder});
    ASSERT_TRUE(writer.waitForFinished(30000));
    ASSERT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();
    EXPECT_EQ(attributes.read(folder, tagName), foreign);
}

namespace {

// An attribute whose value changes on every system call: the call numbered n sees states[n] (the last one
// from then on), and an absent state is an absent attribute.
struct ChangingAttribute {
    // Needs at least one state, because the index is limited to the last one.
    QList<std::optional<QByteArray>> states;
    int calls = 0;

    // Follows the rules of getxattr: a null buffer asks for the size, a buffer that is too small
    // gives ERANGE, and otherwise the bytes are copied and their count returned.
    ssize_t get(void* buffer, size_t size)
    {
        // The counter rises on each call, failed ones included, so tests can compare the number of
        // calls. With two states, calls 0 and 1 see one each, and call 2 onwards sees the second
        // again.
        const auto& state = states[std::min<qsizetype>(calls++, states.size() - 1)];
        if (!state) {
            errno = ENODATA;
            return -1;
        }
        if (!buffer)
            return state->size();
        if (size < size_t(state->size())) {
            errno = ERANGE;
            return -1;
        }
        std::memcpy(buffer, state->constData(), state->size());
        return state->size();
    }
};

// The state is shared with the caller, who can still read the call count after the attributes
// object has used it. The write function reports success and changes nothing.
LinuxExtendedAttributes over(const std::shared_ptr<ChangingAttribute>& attribute)
{
    return LinuxExtendedAttributes({
        [attribute](const char*, const char*, void* buffer, size_t size) { return attribute->get(buffer, size); },
        [](const char*, const char*, const void*, size_t, int) { return 0; },
    });
}

} // namespace

TEST(LinuxExtendedAttributes, AsksAgainWhenTheValueChangesBetweenSizeAndRead)
{
    // A round is one call for the size and one for the bytes. In "grew once" the size is 4, the
    // read meets 8 bytes and gets ERANGE, and the second round succeeds: 4 calls. In "removed in
    // between" the read finds nothing, and the size call of the next round reports it: 3 calls. In
    // "kept growing" three rounds fail in a row, and after 6 calls the reader gives up.
    const struct {
        const char* label;
        QList<std::optional<QByteArray>> states;
        std::optional<QByteArray> value; // absent: fails
        std::optional<Kind> kind;
        int calls;
    } cases[] = {
        {"steady", {"abcd"}, "abcd", {}, 2},
        {"empty value needs no read", {""}, "", {}, 1},
        {"grew once", {"abcd", "abcdefgh"}, "abcdefgh", {}, 4},
        {"grew twice", {"a", "ab", "ab", "abc"}, "abc", {}, 6},
        {"shrank: the shorter value is whole", {"abcdefgh", "abc"}, "abc", {}, 2},
        {"removed in between", {"abcd", std::nullopt}, {}, Kind::noSuchAttribute, 3},
        {"kept growing", {"a", "ab", "abc", "abcd", "abcde", "abcdef", "abcdefg"}, {}, Kind::keptChanging, 6},
    };
    for (const auto& testCase : cases) {
        // A new attribute for each case starts the call count at 0.
        const auto attribute = std::make_shared<ChangingAttribute>(ChangingAttribute {testCase.states});
        const LinuxExtendedAttributes attributes = over(attribute);
        std::optional<QByteArray> value;
        const auto error = errorOf([&] { value = attributes.read(QStringLiteral("/folder"), tagName); });
        // On a failure the assignment inside the lambda is not reached, so the value stays absent,
        // as the table expects.
        EXPECT_EQ(value, testCase.value) << testCase.label;
        EXPECT_EQ(error ? std::optional(error->kind) : std::nullopt, testCase.kind) << testCase.label;
        EXPECT_EQ(attribute->calls, testCase.calls) << testCase.label;
    }

    // The last case of the table is run again for its message, which has a wording of its own
    // instead of the system's text for errno 34.
    const auto attribute = std::make_shared<ChangingAttribute>(
        ChangingAttribute {{"a", "ab", "abc", "abcd", "abcde", "abcdef", "abcdefg"}});
    const auto error = errorOf([&] { over(attribute).read(QStringLiteral("/folder"), tagName); });
    ASSERT_TRUE(error);
    EXPECT_EQ(
        error->description(), QStringLiteral("getxattr failed: the value kept changing while it was read (errno 34)"));
}

TEST(LinuxExtendedAttributes, SortsSystemErrorsIntoKinds)
{
    // ENOTSUP and EOPNOTSUPP are one number on Linux; listing both keeps the expectation
    // independent of that. Numbers without a kind of their own fall under other.
    const struct {
        int errorNumber;
        Kind kind;
    } cases[] = {
        {ENODATA, Kind::noSuchAttribute}, {ENOTSUP, Kind::notSupported}, {EOPNOTSUPP, Kind::notSupported},
        {EACCES, Kind::permissionDenied}, {EPERM, Kind::permissionDenied}, {EIO, Kind::other},
        {ERANGE, Kind::other}, // from a write: the value is too large for the file system
    };
    for (const auto& testCase : cases) {
        const int errorNumber = testCase.errorNumber;
        // Both functions fail with the number of the case, so one object serves the write check
        // and the read check.
        LinuxExtendedAttributes attributes({
            [errorNumber](const char*, const char*, void*, size_t) -> ssize_t {
                errno = errorNumber;
                return -1;
            },
            [errorNumber](const char*, const char*, const void*, size_t, int) {
                errno = errorNumber;
                return -1;
            },
        });
        const auto writeError = errorOf([&] { attributes.write(QStringLiteral("/folder"), tagName, "x"); });
        ASSERT_TRUE(writeError) << errorNumber;
        EXPECT_EQ(writeError->kind, testCase.kind) << errorNumber;
        EXPECT_EQ(writeError->errorNumber, errorNumber);
        // The expected text is built with strerror, so it holds for whatever wording the C library
        // uses.
        EXPECT_EQ(writeError->description(),
            QStringLiteral("setxattr failed: %1 (errno %2)")
                .arg(QString::fromLocal8Bit(std::strerror(errorNumber)), QString::number(errorNumber)));
        if (errorNumber == ERANGE)
            continue; // a read answers ERANGE by asking again
        const auto readError = errorOf([&] { attributes.read(QStringLiteral("/folder"), tagName); });
        ASSERT_TRUE(readError) << errorNumber;
        EXPECT_EQ(readError->kind, testCase.kind) << errorNumber;
        EXPECT_EQ(readError->operation, Operation::read);
    }
}

TEST(FakeExtendedAttributes, FailsEachPathAsStaged)
{
    test::FakeExtendedAttributes attributes;
    // The value is stored first, so the later refusal can only come from the staged failure and
    // not from a missing attribute.
    attributes.setValue(QStringLiteral("/a"), tagName, "tags");
    attributes.failReads(QStringLiteral("/a"), Kind::permissionDenied);
    attributes.failWrites(QStringLiteral("/b"), Kind::other, ENOSPC);

    const auto readError = errorOf([&] { attributes.read(QStringLiteral("/a"), tagName); });
    ASSERT_TRUE(readError);
    EXPECT_EQ(readError->kind, Kind::permissionDenied);
    EXPECT_EQ(readError->description(), QStringLiteral("getxattr failed: Permission denied (errno 13)"));
    const auto writeError = errorOf([&] { attributes.write(QStringLiteral("/b"), tagName, "x"); });
    ASSERT_TRUE(writeError);
    EXPECT_EQ(writeError->errorNumber, ENOSPC);
    // A write that was made to fail must leave nothing behind.
    EXPECT_EQ(attributes.value(QStringLiteral("/b"), tagName), std::nullopt);
    attributes.write(QStringLiteral("/a"), tagName, "new"); // only reads of /a fail
    // Failed calls are counted too: one refused read of /a, then the refused write to /b and the
    // accepted one to /a. Looking a value up through value() is not counted as a read.
    EXPECT_EQ(attributes.readCount(), 1);
    EXPECT_EQ(attributes.writeCount(), 2);

    attributes.clearFailures(QStringLiteral("/a"));
    // Getting the new text shows two things: the failure is lifted, and the write made while reads
    // were failing was kept.
    EXPECT_EQ(attributes.read(QStringLiteral("/a"), tagName), "new");
}
