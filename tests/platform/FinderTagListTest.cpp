/*
 * Pins down how a folder's tag list is encoded to and decoded from property-list bytes, and which
 * malformed values are refused with what message. The helpers build binary property lists by hand:
 * the object builders give the bytes of one array or string, binaryPlist joins them and adds the
 * offset table and trailer, and Layout lets a test falsify single values there. Refused values go
 * through expectUnreadable, which compares both the kind and the full text of the decoder's
 * exception. Object 0 is the top object unless Layout says otherwise, so the array comes first in
 * the list given to binaryPlist.
 */
#include "platform/FinderTagList.h"

#include <gtest/gtest.h>

#include <optional>

using namespace plenko;

namespace {

// Binary property lists built object by object, so that a test can give them any shape.
QByteArray bigEndian(quint64 value, int size)
{
    // Fills from the last byte backwards with the low byte of what is left: 300 in two bytes
    // becomes 01 2C. A value too large for size loses its high bytes silently, so the caller must
    // choose a wide enough size.
    QByteArray bytes(size, '\0');
    for (int i = size - 1; i >= 0; --i, value >>= 8)
        bytes[i] = char(value & 0xFF);
    return bytes;
}

// An object's marker with its length, the length following as an integer when it is 15 or more.
QByteArray marker(int kind, quint64 length)
{
    // A short length shares one byte with the kind: kind 5 and length 3 give 0x53.
    if (length < 15)
        return QByteArray(1, char(kind << 4 | int(length)));
    // The format stores an integer's size as a power of two. Length 300 needs two bytes, so power
    // is 1 and kind 5 gives 5F 11 01 2C. The length is not compared with any content, which lets
    // tests announce bytes that are not there.
    const int power = length <= 0xFF ? 0 : length <= 0xFFFF ? 1 : length <= 0xFFFFFFFF ? 2 : 3;
    return QByteArray(1, char(kind << 4 | 0xF)) + char(0x10 | power) + bigEndian(length, 1 << power);
}

// The refs are positions in the list given to binaryPlist, counted from 0, so {1, 2} gives A2 01
// 02. For a readable list, refSize must agree with Layout::refSize, as the trailer tells the
// decoder how wide a reference is.
QByteArray arrayObject(const QList<quint64>& refs, int refSize = 1)
{
    QByteArray object = marker(0xA, quint64(refs.size()));
    for (quint64 ref : refs)
        object += bigEndian(ref, refSize);
    return object;
}

QByteArray asciiObject(const QByteArray& text)
{
    return marker(0x5, quint64(text.size())) + text;
}

QByteArray utf16Object(const QString& text)
{
    // The length counts UTF-16 code units, not bytes: Café gives the marker 0x64 followed by eight
    // bytes.
    QByteArray object = marker(0x6, quint64(text.size()));
    for (QChar c : text)
        object += bigEndian(c.unicode(), 2);
    return object;
}

// Where the trailer departs from what the objects need.
struct Layout {
    int refSize = 1;
    // An empty optional makes binaryPlist work out the true value; a given one is written as it
    // stands, even if it contradicts the objects.
    std::optional<int> offsetSize = std::nullopt;
    std::optional<quint64> objectCount = std::nullopt;
    std::optional<quint64> topObject = std::nullopt;
    std::optional<QList<quint64>> offsets = std::nullopt;
};

QByteArray binaryPlist(const QList<QByteArray>& objects, const Layout& layout = {})
{
    QByteArray bytes = "bplist00";
    QList<quint64> offsets;
    for (const QByteArray& object : objects) {
        // Offsets count from the start of the value, header included, so the first object lies at
        // 8.
        offsets.append(quint64(bytes.size()));
        bytes += object;
    }
    if (layout.offsets)
        offsets = *layout.offsets;
    const quint64 table = quint64(bytes.size());
    // Every true offset is smaller than table, so a width that holds table holds them all.
    const int offsetSize = layout.offsetSize.value_or(table <= 0xFF ? 1 : table <= 0xFFFF ? 2 : 4);
    for (quint64 offset : offsets)
        bytes += bigEndian(offset, offsetSize);
    // The trailer takes 32 bytes: six zeros, the two sizes, then the object count, the top object
    // and the table's position in eight bytes each.
    bytes += QByteArray(6, '\0') + char(offsetSize) + char(layout.refSize)
        + bigEndian(layout.objectCount.value_or(quint64(objects.size())), 8)
        + bigEndian(layout.topObject.value_or(0), 8) + bigEndian(table, 8);
    return bytes;
}

// An empty result means that the bytes were decoded. Only FinderTagListError is caught, so an
// exception of another type escapes and fails the test.
std::optional<FinderTagListError> decodeError(const QByteArray& bytes)
{
    try {
        decodeFinderTagList(bytes);
    } catch (const FinderTagListError& error) {
        return error;
    }
    return std::nullopt;
}

void expectUnreadable(const char* label, const QByteArray& bytes, const QString& reason)
{
    const auto error = decodeError(bytes);
    // When this fails it leaves only the helper, so the empty error is not dereferenced and the
    // caller's loop still goes on to its next case.
    ASSERT_TRUE(error) << label;
    EXPECT_EQ(error->kind, FinderTagListError::Kind::unreadable) << label;
    EXPECT_EQ(error->description(), QStringLiteral("the folder tags could not be decoded: ") + reason) << label;
}

} // namespace

TEST(FinderTagList, EncodesBinaryAndDecodesBackEntryForEntry)
{
    // The empty list must also give a real property list and not zero bytes. The last entry is a
    // null QString, which Qt compares as equal to an empty one, so it passes if it comes back
    // empty.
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
    // The second string has 19 characters, too many for its marker byte, so its length follows as
    // 10 13. The third has the marker 0x64 and four two-byte units.
    EXPECT_EQ(decodeFinderTagList(binary),
        QStringList({QStringLiteral("Red\n6"), QStringLiteral("Plenko: In Progress"), QStringLiteral("Café")}));

    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                           "<plist version=\"1.0\">\n<array>\n\t<string>Red\n6</string>\n\t<string>a&amp;b</string>\n"
                           "</array>\n</plist>\n";
    // The entity must become a plain ampersand, and the line feed inside the string must survive,
    // since it separates a tag's name from its suffix.
    EXPECT_EQ(decodeFinderTagList(xml), QStringList({QStringLiteral("Red\n6"), QStringLiteral("a&b")}));
}

TEST(FinderTagList, ZeroBytesMeanNoTags)
{
    EXPECT_EQ(decodeFinderTagList(QByteArray()), QStringList());
}

TEST(FinderTagList, ReportsAnythingButAnArrayOfStringsAsUnreadable)
{
    // Cutting ten bytes off the end damages the trailer, which a reader finds by counting back
    // from the end of the value.
    const QByteArray validBinary = encodeFinderTagList({QStringLiteral("Red"), QStringLiteral("Blue")});
    const QString notAPlist = QStringLiteral("the value is not a property list");
    const QString notAnArray = QStringLiteral("the property list's top level is not an array");
    const struct {
        const char* label;
        QByteArray bytes;
        // Reasons number the entries from 0, so an integer that follows one string is reported as
        // entry 1.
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
    for (const auto& testCase : cases)
        expectUnreadable(testCase.label, testCase.bytes, testCase.reason);
}

TEST(FinderTagList, RefusesToEncodeAnEntryItWouldCutShort)
{
    // FAIL returns from the test, so the checks in the handler run only if the encoder has thrown.
    try {
        encodeFinderTagList({QStringLiteral("Red"), QStringLiteral("Bl") + QChar(u'\0') + QStringLiteral("ue")});
        FAIL() << "an entry holding NUL was encoded";
    } catch (const FinderTagListError& error) {
        EXPECT_EQ(error.kind, FinderTagListError::Kind::unencodable);
        EXPECT_EQ(error.description(),
            QStringLiteral("the folder tags could not be encoded: entry 1 contains a NUL character"));
    }
}

TEST(FinderTagList, TagNameIsTheTextBeforeTheLastLineFeed)
{
    // Only the last line feed splits name from suffix, so a name may itself contain line feeds.
    // Either side may be empty: a lone suffix gives an empty name, and a line feed at the very end
    // is still removed.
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

TEST(FinderTagList, ReadsEveryLengthAndSizeThatWritersUse)
{
    // Enough entries for two-byte references and offsets, and entries long enough for each length size.
    QStringList many;
    for (int i = 0; i < 300; ++i)
        many.append(QStringLiteral("Tag %1").arg(i));
    // A length of 300 needs two bytes and one of 70,000 needs four, as two bytes hold at most
    // 65,535. The last entry joins a length above 14 with text outside ASCII.
    many.append(QString(300, u'x'));
    many.append(QString(70'000, u'y'));
    many.append(QStringLiteral("Café ") + QString(20, u'é'));
    EXPECT_EQ(decodeFinderTagList(encodeFinderTagList(many)), many);

    // One string object shared by two entries, as a writer that keeps equal objects once stores it, and a
    // long UTF-16 entry.
    const QString long16 = QString(20, u'é');
    EXPECT_EQ(decodeFinderTagList(binaryPlist({arrayObject({1, 1, 2}), asciiObject("Red"), utf16Object(long16)})),
        QStringList({QStringLiteral("Red"), QStringLiteral("Red"), long16}));
}

TEST(FinderTagList, RefusesBinaryListsThatAreNotOneArrayOfStringsBeforeTheyAreExpanded)
{
    // 32 arrays, each referring twice to the next, and one string at the end: 2^32 copies of it.
    QList<QByteArray> doubling;
    // Array i refers to object i + 1, so the last array, object 31, refers to the string, object
    // 32. The decoder must stop at the first entry of the top array, which is an array and not a
    // string, without following the references any deeper.
    for (quint64 i = 0; i < 32; ++i)
        doubling.append(arrayObject({i + 1, i + 1}));
    doubling.append(asciiObject("a"));
    const QByteArray exponential = binaryPlist(doubling);
    // The header takes 8 bytes, the arrays 32 times 3, the string 2, the offsets 33 and the
    // trailer 32, which makes 171.
    ASSERT_EQ(exponential.size(), 171);

    // One string of 1025 characters referred to 1025 times: a 3 KB value that decodes to 1 MB.
    QList<quint64> sameString(1025, 1);
    // 1025 times 1025 is 1,050,625 bytes, just over the limit of 1,048,576 named in the expected
    // reason. The references are two bytes wide, so arrayObject and Layout are both given 2.
    const QByteArray quadratic
        = binaryPlist({arrayObject(sameString, 2), asciiObject(QByteArray(1025, 'x'))}, Layout {.refSize = 2});

    // Bad sizes, offsets and lengths all share this reason, whereas a reference outside the object
    // table or an entry of the wrong kind is reported with the entry's number.
    const QString notAPlist = QStringLiteral("the value is not a property list");
    // Its objects lie at 8, 11 and 15 and its offset table at 20. Top object 3 is thus the first
    // index past the objects 0 to 2, and a count of 4 asks for one offset more than the table
    // holds.
    const QList<QByteArray> redAndBlue {arrayObject({1, 2}), asciiObject("Red"), asciiObject("Blue")};
    const struct {
        const char* label;
        // A length in these bytes is only a claim, to be checked against the size of the value
        // before it is used. 0x8000000000000001 UTF-16 units doubled into bytes wrap round to 2 in
        // 64 bits, which would seem to fit, so the decoder's check must not rest on that product.
        QByteArray bytes;
        QString reason;
    } cases[] = {
        {"arrays referring to one another twice over", exponential, QStringLiteral("entry 0 is not a string")},
        {"one long string referred to again and again", quadratic,
            QStringLiteral("the entries would take more than 1048576 bytes")},
        {"an array inside the array", binaryPlist({arrayObject({1}), arrayObject({2}), asciiObject("Red")}),
            QStringLiteral("entry 0 is not a string")},
        {"an array holding itself", binaryPlist({arrayObject({0})}), QStringLiteral("entry 0 is not a string")},
        {"a number among the strings", binaryPlist({arrayObject({1, 2}), asciiObject("Red"), "\x10\x03"}),
            QStringLiteral("entry 1 is not a string")},
        {"a reference beyond the objects", binaryPlist({arrayObject({1, 3}), asciiObject("Red"), asciiObject("Blue")}),
            QStringLiteral("entry 1 refers outside the object table")},
        {"a dictionary at the top", binaryPlist({"\xD0"}),
            QStringLiteral("the property list's top level is not an array")},
        {"a top object beyond the objects", binaryPlist(redAndBlue, Layout {.topObject = 3}), notAPlist},
        {"more objects than the offset table holds", binaryPlist(redAndBlue, Layout {.objectCount = 4}), notAPlist},
        {"an offset into the trailer", binaryPlist(redAndBlue, Layout {.offsets = QList<quint64> {8, 11, 0xF0}}),
            notAPlist},
        {"an offset into the header", binaryPlist(redAndBlue, Layout {.offsets = QList<quint64> {8, 11, 2}}),
            notAPlist},
        {"references of no size", binaryPlist(redAndBlue, Layout {.refSize = 0}), notAPlist},
        {"offsets of nine bytes", binaryPlist(redAndBlue, Layout {.offsetSize = 9}), notAPlist},
        {"an array longer than the value", binaryPlist({marker(0xA, 0xFFFFFFFFFFFFFFFF) + '\x01', asciiObject("Red")}),
            notAPlist},
        {"a string longer than the value", binaryPlist({arrayObject({1}), marker(0x5, 40) + "Red"}), notAPlist},
        {"UTF-16 whose byte count overflows", binaryPlist({arrayObject({1}), marker(0x6, 0x8000000000000001) + "Red"}),
            notAPlist},
        {"a length that is not an integer", binaryPlist({arrayObject({1}), "\x5F\x22\x00\x03Red"}), notAPlist},
        {"a length cut off by the offset table", binaryPlist({arrayObject({1}), "\x5F\x13\x00"}), notAPlist},
        {"a trailer and nothing else", QByteArray("bplist00") + QByteArray(32, '\0'), notAPlist},
        {"another version", QByteArray("bplist01") + binaryPlist(redAndBlue).mid(8), notAPlist},
    };
    for (const auto& testCase : cases)
        expectUnreadable(testCase.label, testCase.bytes, testCase.reason);
}
