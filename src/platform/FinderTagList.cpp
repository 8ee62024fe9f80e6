#include "platform/FinderTagList.h"

#include "platform/StrictUtf8.h"

#include <plist/plist.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>

namespace plenko {

namespace {

struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistNode = std::unique_ptr<std::remove_pointer_t<plist_t>, PlistFree>;

struct BinaryPlistFree {
    void operator()(char* buffer) const { plist_to_bin_free(buffer); }
};
using BinaryPlistBuffer = std::unique_ptr<char, BinaryPlistFree>;

[[noreturn]] void unreadable(const QString& reason)
{
    throw FinderTagListError(FinderTagListError::Kind::unreadable, reason);
}

[[noreturn]] void unencodable(const QString& reason)
{
    throw FinderTagListError(FinderTagListError::Kind::unencodable, reason);
}

// libplist copies an object once for every reference to it, so a few bytes of arrays that refer to one
// another expand exponentially, and many references to one long string quadratically. A tag list is one
// array of strings, so the binary form is checked for exactly that shape, with every offset and length
// inside the value, before libplist reads it; the strings it would copy may add up to this many bytes.
constexpr quint64 maximumExpandedBytes = 1 << 20;

[[noreturn]] void notAPropertyList()
{
    unreadable(QStringLiteral("the value is not a property list"));
}

// The layout that a binary property list's trailer gives, over the value's bytes.
struct BinaryLayout {
    // One object's marker, read: its type nibble, its length and where its contents begin.
    struct Object {
        int kind = 0;
        quint64 length = 0; // entries of an array, characters of a string
        qsizetype start = 0;
    };

    QByteArrayView bytes;
    int offsetSize = 1;
    int refSize = 1;
    quint64 count = 0;
    qsizetype table = 0; // the offset table; objects lie between the header and it

    static constexpr qsizetype headerSize = 8;
    static constexpr qsizetype trailerSize = 32;

    static BinaryLayout read(QByteArrayView bytes)
    {
        if (bytes.size() < headerSize + trailerSize || !bytes.startsWith("bplist00"))
            notAPropertyList();
        BinaryLayout layout {bytes};
        const qsizetype trailer = bytes.size() - trailerSize;
        layout.offsetSize = layout.byteAt(trailer + 6);
        layout.refSize = layout.byteAt(trailer + 7);
        layout.count = layout.number(trailer + 8, 8);
        const quint64 table = layout.number(trailer + 24, 8);
        if (layout.offsetSize < 1 || layout.offsetSize > 8 || layout.refSize < 1 || layout.refSize > 8
            || table < quint64(headerSize) || table >= quint64(trailer)
            || layout.count > (quint64(trailer) - table) / quint64(layout.offsetSize))
            notAPropertyList();
        layout.table = qsizetype(table);
        return layout;
    }

    quint64 topObject() const
    {
        const quint64 top = number(bytes.size() - trailerSize + 16, 8);
        if (top >= count)
            notAPropertyList();
        return top;
    }

    int byteAt(qsizetype at) const { return static_cast<unsigned char>(bytes[at]); }

    // A big-endian unsigned number of 1 to 8 bytes that the caller knows to lie inside the value.
    quint64 number(qsizetype at, int size) const
    {
        quint64 value = 0;
        for (int i = 0; i < size; ++i)
            value = (value << 8) | quint64(byteAt(at + i));
        return value;
    }

    // Room from a position up to the offset table.
    quint64 roomAfter(qsizetype at) const { return quint64(table - at); }

    // The object at the index, whose marker and length must lie before the offset table.
    Object object(quint64 index) const
    {
        const quint64 offset = number(table + qsizetype(index) * offsetSize, offsetSize);
        if (offset < quint64(headerSize) || offset >= quint64(table))
            notAPropertyList();
        const int marker = byteAt(qsizetype(offset));
        Object found {marker >> 4, quint64(marker & 0xF), qsizetype(offset) + 1};
        if (found.length == 0xF) {
            // The length follows as an integer object of 1, 2, 4 or 8 bytes.
            if (roomAfter(found.start) < 1)
                notAPropertyList();
            const int lengthMarker = byteAt(found.start);
            if ((lengthMarker >> 4) != 0x1 || (lengthMarker & 0xF) > 3)
                notAPropertyList();
            const int size = 1 << (lengthMarker & 0xF);
            if (roomAfter(found.start + 1) < quint64(size))
                notAPropertyList();
            found.length = number(found.start + 1, size);
            found.start += 1 + size;
        }
        return found;
    }
};

void checkBinaryTagListShape(QByteArrayView bytes)
{
    const BinaryLayout layout = BinaryLayout::read(bytes);
    const BinaryLayout::Object top = layout.object(layout.topObject());
    if (top.kind != 0xA)
        unreadable(QStringLiteral("the property list's top level is not an array"));
    if (top.length > layout.roomAfter(top.start) / quint64(layout.refSize))
        notAPropertyList();

    quint64 expanded = 0;
    for (quint64 index = 0; index < top.length; ++index) {
        const quint64 ref = layout.number(top.start + qsizetype(index) * layout.refSize, layout.refSize);
        if (ref >= layout.count)
            unreadable(QStringLiteral("entry %1 refers outside the object table").arg(index));
        const BinaryLayout::Object entry = layout.object(ref);
        if (entry.kind != 0x5 && entry.kind != 0x6) // ASCII or UTF-16
            unreadable(QStringLiteral("entry %1 is not a string").arg(index));
        const quint64 room = layout.roomAfter(entry.start);
        if (entry.length > (entry.kind == 0x6 ? room / 2 : room))
            notAPropertyList();
        // Each length is below the value's size, so the sum cannot overflow before it is stopped.
        expanded += entry.kind == 0x6 ? entry.length * 2 : entry.length;
        if (expanded > maximumExpandedBytes)
            unreadable(QStringLiteral("the entries would take more than %1 bytes").arg(maximumExpandedBytes));
    }
}

// Strict decoding: a string that is not valid UTF-8 could not be written back as it was.
QString strictUtf8(const char* text, uint64_t length, uint32_t index)
{
    std::optional<QString> decoded = decodeStrictUtf8(QByteArrayView(text, static_cast<qsizetype>(length)));
    if (!decoded)
        unreadable(QStringLiteral("entry %1 is not valid UTF-8").arg(index));
    return *decoded;
}

} // namespace

QString FinderTagListError::description() const
{
    return kind == Kind::unreadable ? QStringLiteral("the folder tags could not be decoded: %1").arg(reason)
                                    : QStringLiteral("the folder tags could not be encoded: %1").arg(reason);
}

QStringList decodeFinderTagList(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    if (bytes.size() > qsizetype(std::numeric_limits<uint32_t>::max()))
        unreadable(QStringLiteral("the value is too large"));

    if (bytes.startsWith("bplist"))
        checkBinaryTagListShape(bytes);

    plist_t parsed = nullptr;
    plist_from_memory(bytes.constData(), static_cast<uint32_t>(bytes.size()), &parsed);
    const PlistNode root(parsed);
    if (!root)
        unreadable(QStringLiteral("the value is not a property list"));
    if (plist_get_node_type(root.get()) != PLIST_ARRAY)
        unreadable(QStringLiteral("the property list's top level is not an array"));

    const uint32_t count = plist_array_get_size(root.get());
    QStringList entries;
    entries.reserve(count);
    for (uint32_t index = 0; index < count; ++index) {
        plist_t item = plist_array_get_item(root.get(), index);
        if (!item || plist_get_node_type(item) != PLIST_STRING)
            unreadable(QStringLiteral("entry %1 is not a string").arg(index));
        uint64_t length = 0;
        const char* text = plist_get_string_ptr(item, &length);
        if (!text)
            unreadable(QStringLiteral("entry %1 is not a string").arg(index));
        entries.append(strictUtf8(text, length, index));
    }
    return entries;
}

QByteArray encodeFinderTagList(const QStringList& entries)
{
    const PlistNode root(plist_new_array());
    if (!root)
        unencodable(QStringLiteral("no array could be made"));
    for (qsizetype index = 0; index < entries.size(); ++index) {
        const QByteArray utf8 = entries[index].toUtf8();
        // The writer takes C strings, so a NUL would cut the entry short.
        if (utf8.contains('\0'))
            unencodable(QStringLiteral("entry %1 contains a NUL character").arg(index));
        plist_t item = plist_new_string(utf8.constData());
        if (!item)
            unencodable(QStringLiteral("entry %1 could not be stored").arg(index));
        plist_array_append_item(root.get(), item); // the array owns the item from here on
    }

    char* written = nullptr;
    uint32_t length = 0;
    plist_to_bin(root.get(), &written, &length);
    const BinaryPlistBuffer buffer(written);
    if (!buffer || length == 0)
        unencodable(QStringLiteral("the binary property-list writer produced nothing"));
    return QByteArray(buffer.get(), static_cast<qsizetype>(length));
}

QString finderTagName(const QString& entry)
{
    const qsizetype lineFeed = entry.lastIndexOf(QLatin1Char('\n'));
    return lineFeed < 0 ? entry : entry.left(lineFeed);
}

} // namespace plenko
