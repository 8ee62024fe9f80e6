#include "finder_sync/PlenkoFinderSyncExtension.h"

#include "core/Error.h"
#include "finder_sync/FinderSyncLog.h"
#include "finder_sync/StatusBadge.h"
#include "platform/StrictUtf8.h"
#include "storage/AppGroupContainer.h"
#include "storage/SQLiteConnection.h"
#include "storage/SQLiteError.h"
#include "storage/SQLiteStatement.h"

#include <QDir>
#include <QPointer>
#include <QSet>

#include <utility>

namespace plenko {

namespace {

// The system's grey, for a colour text that does not parse.
constexpr BadgeColor systemGray {0x8E, 0x8E, 0x93};

bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

QUrl directoryURL(const QString& path)
{
    return QUrl::fromLocalFile(path.endsWith(u'/') ? path : path + u'/');
}

QString parentPath(const QString& normalized)
{
    const qsizetype slash = normalized.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : normalized.left(slash);
}

// The stored path when it names one folder by itself: absolute, valid UTF-8 and without NUL. A relative
// path would count from this process's working directory, and the badge host would cut one at a NUL.
std::optional<QString> badgedPath(const std::optional<QByteArray>& stored)
{
    if (!stored || stored->contains('\0'))
        return std::nullopt;
    std::optional<QString> path = decodeStrictUtf8(*stored);
    if (!path || !QDir::isAbsolutePath(*path))
        return std::nullopt;
    return path;
}

struct CardBadges {
    QHash<QString, CardStatus> statusByPath;
    QSet<QUrl> parentFolders;
};

// What the database says now. A failure keeps the rows read before it; the connection closes on return.
CardBadges readCardBadges(const QString& databasePath)
{
    CardBadges badges;
    try {
        const auto connection = SQLiteConnection::openForReading(databasePath);
        SQLiteStatement statement(*connection, QStringLiteral("SELECT display_path, status, is_missing FROM cards"));
        while (statement.step()) {
            // Read with its length, so that a NUL inside is seen rather than cutting the text short.
            const auto displayPath = badgedPath(statement.columnData(0));
            const auto statusText = statement.optionalText(1);
            if (!displayPath || !statusText)
                continue;
            const auto status = fromRawValue<CardStatus>(*statusText);
            // A missing folder loses its badge; one that is merely unreachable keeps it.
            if (!status || statement.integer(2) != 0)
                continue;
            const QString path = PlenkoFinderSyncExtension::normalizedPath(directoryURL(*displayPath));
            badges.statusByPath.insert(path, *status);
            badges.parentFolders.insert(directoryURL(parentPath(path)));
        }
    } catch (const SQLiteError& error) {
        qCWarning(finderSyncLog).noquote() << "Could not read the card statuses:" << error.description();
    }
    return badges;
}

} // namespace

PlenkoFinderSyncExtension::PlenkoFinderSyncExtension(FinderSyncController& controller, const AppGroupPlatform& platform,
    const PreferenceSuiteProvider& preferences, std::shared_ptr<NotificationCenter> notifications, QObject* parent)
    : QObject(parent)
    , controller(controller)
{
    std::optional<AppGroupContainer> container;
    try {
        container = AppGroupContainer::resolve(platform);
    } catch (const Error&) {
        qCCritical(finderSyncLog).noquote()
            << "No badges: the shared container cannot be used:" << describeForLog(std::current_exception());
        return;
    }
    databasePath = QDir(container->path()).filePath(QStringLiteral("Plenko.sqlite"));
    settings = PlenkoSettings::open(preferences, container->identifier);
    registerBadgeImages();
    const DatabaseChangeNotifier notifier(DatabaseChangeNotifier::nameFor(container->identifier), notifications);
    observation = notifier.observe([self = QPointer(this)] {
        if (self)
            self->reload();
    });
    // Without the notification the badges never follow the board again: say so, and why when it is known.
    if (!observation) {
        qCWarning(finderSyncLog).noquote()
            << QStringLiteral("The badges will not follow changes to the board: %1")
                   .arg(notifier.problem().value_or(QStringLiteral("the change notification could not be observed.")));
    }
    reload();
}

PlenkoFinderSyncExtension::~PlenkoFinderSyncExtension() = default;

void PlenkoFinderSyncExtension::requestBadgeIdentifier(const QUrl& url)
{
    if (badgesSwitchedOff())
        return;
    const auto found = statusByPath.constFind(normalizedPath(url));
    if (found != statusByPath.constEnd())
        controller.setBadgeIdentifier(rawValue(*found), url);
}

bool PlenkoFinderSyncExtension::badgesSwitchedOff() const
{
    // Read afresh each time: the application may have changed the switch since.
    return settings && !settings->showBadgesInFinder();
}

void PlenkoFinderSyncExtension::reload()
{
    if (!databasePath)
        return;
    CardBadges fresh = readCardBadges(*databasePath);
    const QHash<QString, CardStatus> old = std::exchange(statusByPath, std::move(fresh.statusByPath));
    if (badgesSwitchedOff()) {
        // Observing nothing shows nothing, so no badge is cleared one by one.
        controller.setDirectoryURLs({});
        statusByPath.clear();
        return;
    }
    // The tracked folders are items of their parents, which is what the file manager asks about.
    controller.setDirectoryURLs(fresh.parentFolders);
    for (auto it = statusByPath.constBegin(); it != statusByPath.constEnd(); ++it) {
        const auto before = old.constFind(it.key());
        if (before == old.constEnd() || *before != it.value())
            controller.setBadgeIdentifier(rawValue(it.value()), directoryURL(it.key()));
    }
    for (auto it = old.constBegin(); it != old.constEnd(); ++it) {
        if (!statusByPath.contains(it.key()))
            controller.setBadgeIdentifier(QString(), directoryURL(it.key()));
    }
}

void PlenkoFinderSyncExtension::registerBadgeImages()
{
    for (CardStatus status : allCases<CardStatus>())
        controller.setBadgeImage(badgeImage(status), title(status), rawValue(status));
}

BadgeImage PlenkoFinderSyncExtension::badgeImage(CardStatus status)
{
    const StatusBadge badge = StatusBadge::of(status);
    // The host draws the symbol in this one colour, or a dot of it where it has no such symbol.
    return BadgeImage {badge.symbolName, title(status), parseHexColor(badge.colorText).value_or(systemGray)};
}

QString PlenkoFinderSyncExtension::normalizedPath(const QUrl& url)
{
    QString path = QDir::cleanPath(url.toLocalFile());
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

std::optional<BadgeColor> PlenkoFinderSyncExtension::parseHexColor(const QString& text)
{
    QStringView digits = QStringView(text).trimmed();
    if (digits.startsWith(u'#'))
        digits = digits.mid(1);
    if (digits.size() != 6)
        return std::nullopt;
    for (QChar c : digits) {
        if (!isHexDigit(c))
            return std::nullopt;
    }
    const uint rgb = digits.toUInt(nullptr, 16);
    return BadgeColor {quint8(rgb >> 16), quint8(rgb >> 8), quint8(rgb)};
}

} // namespace plenko
