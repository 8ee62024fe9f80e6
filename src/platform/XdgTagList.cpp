/*
 * Converts between the comma-separated bytes of a tag attribute and a list of entries, refusing
 * what would not survive the round trip.
 */
#include "platform/XdgTagList.h"

#include "platform/FinderTagList.h"
#include "platform/StrictUtf8.h"

namespace plenko {

QStringList decodeXdgTagList(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    if (bytes.contains('\0'))
        throw FinderTagListError(FinderTagListError::Kind::unreadable, QStringLiteral("the value holds a NUL"));
    const std::optional<QString> text = decodeStrictUtf8(bytes);
    if (!text)
        throw FinderTagListError(FinderTagListError::Kind::unreadable, QStringLiteral("the value is not UTF-8"));
    // Blanks stay, so encoding restores them: "a, b" gives "a" and " b", while "a,,b" gives "a"
    // and "b".
    return text->split(QLatin1Char(','), Qt::SkipEmptyParts);
}

QByteArray encodeXdgTagList(const QStringList& entries)
{
    // An entry "a,b" would read back as two, and an empty one would vanish.
    for (qsizetype index = 0; index < entries.size(); ++index) {
        const QString& entry = entries[index];
        if (entry.isEmpty() || entry.contains(QLatin1Char(',')) || entry.contains(QChar(u'\0')))
            throw FinderTagListError(FinderTagListError::Kind::unencodable,
                QStringLiteral("entry %1 is empty or holds a comma or a NUL").arg(index));
    }
    return entries.join(QLatin1Char(',')).toUtf8();
}

QString xdgTagName(const QString& entry)
{
    return entry.trimmed();
}

} // namespace plenko
