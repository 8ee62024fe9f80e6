#include "platform/LocalFilePath.h"

#include "platform/StrictUtf8.h"

#include <QByteArray>

namespace plenko {

std::optional<QString> localFilePath(const QUrl& url)
{
    if (!url.isValid() || !url.isLocalFile())
        return std::nullopt;
    if (!url.host().isEmpty() && url.host().compare(u"localhost", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // Decoded by hand: Qt would put U+FFFD in place of bytes that are not UTF-8, naming another file.
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    std::optional<QString> path = decodeStrictUtf8(bytes);
    if (!path || !path->startsWith(u'/') || path->contains(QChar(u'\0')))
        return std::nullopt;
    const QUrl plain = QUrl::fromLocalFile(*path);
    if (!plain.host().isEmpty() || plain.toLocalFile() != *path || plain.path(QUrl::FullyDecoded) != *path)
        return std::nullopt;
    return path;
}

QUrl localFileURL(const QString& path)
{
    if (!path.startsWith(u'/') || path.startsWith(QStringLiteral("//")) || path.contains(u'%'))
        return QUrl::fromLocalFile(path);
    // As fromLocalFile does it, without its escaping of "%" (there is none) or its reading of a host.
    QUrl url;
    url.setScheme(QStringLiteral("file"));
    url.setPath(path, QUrl::TolerantMode);
    return url;
}

} // namespace plenko
