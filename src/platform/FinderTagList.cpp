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
    return kind == Kind::unreadable ? QStringLiteral("the Finder tags could not be decoded: %1").arg(reason)
                                    : QStringLiteral("the Finder tags could not be encoded: %1").arg(reason);
}

QStringList decodeFinderTagList(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    if (bytes.size() > qsizetype(std::numeric_limits<uint32_t>::max()))
        unreadable(QStringLiteral("the value is too large"));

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
