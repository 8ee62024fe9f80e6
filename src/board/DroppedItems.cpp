#include "board/DroppedItems.h"

#include "platform/LocalFilePath.h"
#include "platform/StrictUtf8.h"

#include "storage/Card.h"

#include <QByteArray>
#include <QMimeData>

#include <algorithm>
#include <optional>

namespace plenko {

namespace {

// A URL naming one file on this machine, as a plain file URL; any other would silently stand for another
// path, so it is refused rather than handed on.
std::optional<QUrl> localFileURL(const QUrl& url)
{
    const std::optional<QString> path = localFilePath(url);
    if (!path)
        return std::nullopt;
    return QUrl::fromLocalFile(*path);
}

bool carriesOwnCard(const QMimeData& data, DragOrigin origin)
{
    return origin == DragOrigin::thisProcess && data.hasFormat(cardMimeType());
}

} // namespace

QString cardMimeType()
{
    return QStringLiteral("application/x-io.fennimark.plenko.card");
}

const QStringList& cardDropTypes()
{
    static const QStringList types {cardMimeType(), QStringLiteral("text/uri-list")};
    return types;
}

std::unique_ptr<QMimeData> cardItemProvider(const Card& card)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(cardMimeType(), card.id.toUtf8());
    return data;
}

bool offersDropType(const QMimeData& data, DragOrigin origin)
{
    if (carriesOwnCard(data, origin))
        return true;
    const QList<QUrl> urls = data.urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return localFileURL(url).has_value(); });
}

DroppedItems loadDroppedItems(const QMimeData& data, DragOrigin origin)
{
    DroppedItems items;
    if (carriesOwnCard(data, origin)) {
        // Read as a card only, even when the drag also offers files; an unusable payload yields nothing.
        const std::optional<QString> id = decodeStrictUtf8(data.data(cardMimeType()));
        if (id && !id->isEmpty())
            items.cardIDs.append(*id);
        return items;
    }
    for (const QUrl& url : data.urls()) {
        if (std::optional<QUrl> file = localFileURL(url))
            items.fileURLs.append(*file);
    }
    return items;
}

} // namespace plenko
