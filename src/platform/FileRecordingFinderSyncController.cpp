/*
 * Records Finder Sync calls in a file as JSON, one object per line, and reads them back. Each
 * setter wraps its arguments in the matching call type and passes it to append, which encodes it
 * and adds a line; the object itself keeps no list of calls. read goes the other way, running each
 * line through decode and collecting what it understands.
 */
#include "platform/FileRecordingFinderSyncController.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace plenko {

namespace {

// Both encode and decode use these strings, so lines already recorded under an old spelling are no
// longer understood once one is changed.
const QString callKey = QStringLiteral("call");
const QString urlsKey = QStringLiteral("urls");
const QString urlKey = QStringLiteral("url");
const QString identifierKey = QStringLiteral("identifier");
const QString labelKey = QStringLiteral("label");
const QString symbolKey = QStringLiteral("symbol");
const QString descriptionKey = QStringLiteral("description");
const QString colorKey = QStringLiteral("color");

const QString setDirectoryURLsName = QStringLiteral("setDirectoryURLs");
const QString setBadgeImageName = QStringLiteral("setBadgeImage");
const QString setBadgeIdentifierName = QStringLiteral("setBadgeIdentifier");

// URLs are kept fully encoded, so that any path survives the round trip unchanged.
QString urlText(const QUrl& url)
{
    return QString::fromLatin1(url.toEncoded());
}

std::optional<QUrl> urlFrom(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QUrl url = QUrl::fromEncoded(value.toString().toLatin1(), QUrl::StrictMode);
    // An empty QUrl is not valid, yet it is written as an empty string, so that string is let
    // through and comes back as an empty QUrl.
    if (!url.isValid() && !value.toString().isEmpty())
        return std::nullopt;
    return url;
}

QString colorText(const BadgeColor& color)
{
    // Two digits per channel, zero-padded: 255, 128, 0 becomes #FF8000.
    return QString::asprintf("#%02X%02X%02X", unsigned(color.red), unsigned(color.green), unsigned(color.blue));
}

std::optional<BadgeColor> colorFrom(const QJsonValue& value)
{
    // A missing or non-string value gives an empty string here, which the length test refuses.
    const QString text = value.toString();
    if (text.size() != 7 || !text.startsWith(u'#'))
        return std::nullopt;
    bool ok = false;
    const uint rgb = QStringView(text).mid(1).toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    // Each cast keeps the low eight bits: for FF8000, rgb >> 8 is FF80, which leaves 80 for green.
    return BadgeColor {quint8(rgb >> 16), quint8(rgb >> 8), quint8(rgb)};
}

QJsonObject encode(const FinderSyncCall& call)
{
    return std::visit(
        [](const auto& c) -> QJsonObject {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, SetDirectoryURLsCall>) {
                QStringList urls;
                for (const QUrl& url : c.urls)
                    urls.append(urlText(url));
                // A QSet has no fixed order; sorting makes equal sets give the same line.
                std::sort(urls.begin(), urls.end());
                return {{callKey, setDirectoryURLsName}, {urlsKey, QJsonArray::fromStringList(urls)}};
            } else if constexpr (std::is_same_v<T, SetBadgeImageCall>) {
                return {{callKey, setBadgeImageName}, {identifierKey, c.identifier}, {labelKey, c.label},
                    {symbolKey, c.image.symbolName}, {descriptionKey, c.image.accessibilityDescription},
                    {colorKey, colorText(c.image.color)}};
            } else {
                return {{callKey, setBadgeIdentifierName}, {identifierKey, c.identifier}, {urlKey, urlText(c.url)}};
            }
        },
        call);
}

std::optional<FinderSyncCall> decode(const QJsonObject& object)
{
    const QString name = object.value(callKey).toString();
    if (name == setDirectoryURLsName) {
        const QJsonValue urls = object.value(urlsKey);
        if (!urls.isArray())
            return std::nullopt;
        SetDirectoryURLsCall call;
        for (const QJsonValue& entry : urls.toArray()) {
            // One unreadable URL rejects the whole call, so a recording does not come back with a
            // smaller set.
            const auto url = urlFrom(entry);
            if (!url)
                return std::nullopt;
            call.urls.insert(*url);
        }
        return call;
    }
    if (name == setBadgeImageName) {
        const auto color = colorFrom(object.value(colorKey));
        if (!color)
            return std::nullopt;
        // Text members that are missing become empty strings; only a bad color rejects this call.
        return SetBadgeImageCall {{object.value(symbolKey).toString(), object.value(descriptionKey).toString(), *color},
            object.value(labelKey).toString(), object.value(identifierKey).toString()};
    }
    if (name == setBadgeIdentifierName) {
        const auto url = urlFrom(object.value(urlKey));
        if (!url)
            return std::nullopt;
        return SetBadgeIdentifierCall {object.value(identifierKey).toString(), *url};
    }
    return std::nullopt;
}

} // namespace

FileRecordingFinderSyncController::FileRecordingFinderSyncController(QString filePath)
    : path(std::move(filePath))
{
}

void FileRecordingFinderSyncController::setDirectoryURLs(const QSet<QUrl>& urls)
{
    append(SetDirectoryURLsCall {urls});
}

void FileRecordingFinderSyncController::setBadgeImage(
    const BadgeImage& image, const QString& label, const QString& identifier)
{
    append(SetBadgeImageCall {image, label, identifier});
}

void FileRecordingFinderSyncController::setBadgeIdentifier(const QString& identifier, const QUrl& url)
{
    append(SetBadgeIdentifierCall {identifier, url});
}

void FileRecordingFinderSyncController::append(const FinderSyncCall& call) const
{
    // One write per line in append mode keeps lines whole even when several processes record into one file.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return;
    // Compact JSON holds no line breaks, and those inside strings are escaped, so the newline ends
    // exactly one record.
    file.write(QJsonDocument(encode(call)).toJson(QJsonDocument::Compact) + '\n');
}

FinderSyncCalls FileRecordingFinderSyncController::read(const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    FinderSyncCalls calls;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // The empty piece after the last newline, and a line that is not a JSON object, are
        // skipped, so the calls around them are still returned, in file order.
        const QJsonDocument document = QJsonDocument::fromJson(line);
        if (!document.isObject())
            continue;
        if (auto call = decode(document.object()))
            calls.push_back(std::move(*call));
    }
    return calls;
}

} // namespace plenko
