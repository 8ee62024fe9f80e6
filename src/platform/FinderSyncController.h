#pragma once

#include <QSet>
#include <QString>
#include <QUrl>

#include <memory>

namespace plenko {

class Environment;

// An sRGB colour, 8 bits per channel.
struct BadgeColor {
    quint8 red = 0;
    quint8 green = 0;
    quint8 blue = 0;

    bool operator==(const BadgeColor&) const = default;
};

// What a badge shows: the named system symbol drawn in one colour, or a dot of that colour where the
// symbol cannot be drawn.
struct BadgeImage {
    QString symbolName;
    QString accessibilityDescription;
    BadgeColor color;

    bool operator==(const BadgeImage&) const = default;
};

// The file manager's side of the badge extension: which folders it watches and which badge each folder
// carries. The extension calls it from one thread.
class FinderSyncController {
public:
    virtual ~FinderSyncController() = default;

    // The folders whose items (at any depth) may carry badges; an empty set shows no badge at all.
    virtual void setDirectoryURLs(const QSet<QUrl>& urls) = 0;
    // Registers a badge under its identifier, replacing one registered before.
    virtual void setBadgeImage(const BadgeImage& image, const QString& label, const QString& identifier) = 0;
    // Gives the item at url the badge registered as identifier; the empty identifier removes its badge.
    virtual void setBadgeIdentifier(const QString& identifier, const QUrl& url) = 0;
};

// The variable that, when it names a file, makes the extension record its calls there in place of
// showing badges.
inline constexpr auto finderSyncRecordVariable = "PLENKO_FINDER_SYNC_RECORD";

// The controller the extension process uses: the recording one when finderSyncRecordVariable names a
// file, otherwise file-metadata emblems.
std::unique_ptr<FinderSyncController> createFinderSyncController(const Environment& environment);

} // namespace plenko
