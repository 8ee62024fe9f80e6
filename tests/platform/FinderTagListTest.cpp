#include "platform/FinderTagList.h"

#include <gtest/gtest.h>

#include <optional>

using namespace plenko;

namespace {

std::optional<FinderTagListError> decodeError(const QByteArray& bytes)
{
    try {
        decodeFinderTagList(bytes);
    } catch (const FinderTagListError& error) {
        return error;
    }
    return std::nullopt;
}

} // namespace

TEST(FinderTagList, EncodesBinaryAndDecodesBackEntryForEntry)
{
    const QList<QStringList> cases = {
        {},
        {QStringLiteral("Red")},
        // A colour suffix, an entry whose name holds a line feed, duplicates and text outside ASCII.
        {QStringLiteral("Work\n6"), QStringLiteral("Plenko: In Progress"), QStringLiteral("a\nb\n2"),
            QStringLiteral("Work\n6"), QStringLiteral("Café 🏷"), QString()},
    };
    for (const QStringList& entries : cases) {
        const QByteArray bytes = encodeFinderTagList(entries);
        EXPECT_TRUE(bytes.startsWith("bplist00")) << entries.join(u'|').toStdString();
        EXPECT_EQ(decodeFinderTagList(bytes), entries);
    }
}

TEST(FinderTagList, DecodesWhatOtherWritersProduce)
{
    // Written by another binary property-list writer, which stores non-ASCII text as UTF-16.
    const QByteArray binary = QByteArray::fromHex("62706c6973743030a3010203555265640a365f1013506c656e6b6f3a20496e2050"
                                                  "726f67726573736400430061006600e9080c12280000000000000101000000000000"
                                                  "000400000000000000000000000000000031");
    EXPECT_EQ(decodeFinderTagList(binary),
        QStringList({QStringLiteral("Red\n6"), QStringLiteral("Plenko: In Progress"), QStringLiteral("Café")}));

    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                           "<plist version=\"1.0\">\n<array>\n\t<string>Red\n6</string>\n\t<string>a&amp;b</string>\n"
                           "</array>\n</plist>\n";
    EXPECT_EQ(decodeFinderTagList(xml), QStringList({QStringLiteral("Red\n6"), QStringLiteral("a&b")}));
}

TEST(FinderTagList, ZeroBytesMeanNoTags)
{
    EXPECT_EQ(decodeFinderTagList(QByteArray()), QStringList());
}

TEST(FinderTagList, ReportsAnythingButAnArrayOfStringsAsUnreadable)
{
    const QByteArray validBinary = encodeFinderTagList({QStringLiteral("Red"), QStringLiteral("Blue")});
    const QString notAPlist = QStringLiteral("the value is not a property list");
    const QString notAnArray = QStringLiteral("the property list's top level is not an array");
    const struct {
        const char* label;
        QByteArray bytes;
        QString reason;
    } cases[] = {
        {"garbage", QByteArray("\x01\x02not a plist at all\xff", 21), notAPlist},
        {"binary header, garbage body", QByteArray("bplist00") + QByteArray(40, '\xee'), notAPlist},
        {"truncated binary", validBinary.left(validBinary.size() - 10), notAPlist},
        {"dictionary root", "<plist version=\"1.0\"><dict><key>a</key><string>b</string></dict></plist>", notAnArray},
        {"string root", "<plist version=\"1.0\"><string>Red</string></plist>", notAnArray},
        {"array holding a number",
            "<plist version=\"1.0\"><array><string>Red</string><integer>3</integer></array></plist>",
            QStringLiteral("entry 1 is not a string")},
        {"array holding an array", "<plist version=\"1.0\"><array><array><string>Red</string></array></array></plist>",
            QStringLiteral("entry 0 is not a string")},
        // An ASCII string object carrying a byte that is not UTF-8 could not be written back unchanged.
        {"entry not UTF-8",
            QByteArray::fromHex("62706c6973743030a10152ff41080a0000000000000101000000000000000200000000000000"
                                "00000000000000000d"),
            QStringLiteral("entry 0 is not valid UTF-8")},
    };
    for (const auto& testCase : cases) {
        const auto error = decodeError(testCase.bytes);
        ASSERT_TRUE(error) << testCase.label;
        EXPECT_EQ(error->kind, FinderTagListError::Kind::unreadable) << testCase.label;
        EXPECT_EQ(error->description(), QStringLiteral("the Finder tags could not be decoded: ") + testCase.reason)
            << testCase.label;
    }
}

TEST(FinderTagList, RefusesToEncodeAnEntryItWouldCutShort)
{
    try {
        encodeFinderTagList({QStringLiteral("Red"), QStringLiteral("Bl") + QChar(u'\0') + QStringLiteral("ue")});
        FAIL() << "an entry holding NUL was encoded";
    } catch (const FinderTagListError& error) {
        EXPECT_EQ(error.kind, FinderTagListError::Kind::unencodable);
        EXPECT_EQ(error.description(),
            QStringLiteral("the Finder tags could not be encoded: entry 1 contains a NUL character"));
    }
}

TEST(FinderTagList, TagNameIsTheTextBeforeTheLastLineFeed)
{
    const struct {
        QString entry;
        QString name;
    } cases[] = {
        {QStringLiteral("Red"), QStringLiteral("Red")},
        {QStringLiteral("Red\n6"), QStringLiteral("Red")},
        {QStringLiteral("Red\n"), QStringLiteral("Red")},
        {QStringLiteral("a\nb\n6"), QStringLiteral("a\nb")},
        {QStringLiteral("\n6"), QString()},
        {QString(), QString()},
    };
    for (const auto& testCase : cases)
        EXPECT_EQ(finderTagName(testCase.entry), testCase.name) << testCase.entry.toStdString();
}
