/*
 * Stores each controller call as a variant value, in the order received, and can reduce such a
 * list to the state it leaves behind. Tests may thus compare either the exact calls or, through
 * replay(), just their final effect. The printers at the end render the recorded calls for failure
 * messages.
 */
#include "support/RecordingFinderSyncController.h"

#include <algorithm>
#include <ostream>

namespace plenko::test {

FinderSyncState replay(const FinderSyncCalls& calls)
{
    // Starts from nothing and applies the calls first to last, so a later call overrides an
    // earlier one for the same key.
    FinderSyncState state;
    for (const FinderSyncCall& call : calls) {
        if (const auto* directories = std::get_if<SetDirectoryURLsCall>(&call)) {
            // Replaces the whole set; folders of an earlier call are not merged in.
            state.directoryURLs = directories->urls;
        } else if (const auto* image = std::get_if<SetBadgeImageCall>(&call)) {
            state.badgeImages.insert(image->identifier, *image);
        } else if (const auto* badge = std::get_if<SetBadgeIdentifierCall>(&call)) {
            // An empty identifier takes the badge off, so the entry goes. Setting \"A\" and then
            // \"\" on one item leaves the same state as never badging it.
            if (badge->identifier.isEmpty())
                state.badgeIdentifiers.remove(badge->url);
            else
                state.badgeIdentifiers.insert(badge->url, badge->identifier);
        }
    }
    return state;
}

void RecordingFinderSyncController::setDirectoryURLs(const QSet<QUrl>& urls)
{
    recorded.emplace_back(std::in_place_type<SetDirectoryURLsCall>, SetDirectoryURLsCall {urls});
}

void RecordingFinderSyncController::setBadgeImage(
    const BadgeImage& image, const QString& label, const QString& identifier)
{
    recorded.emplace_back(std::in_place_type<SetBadgeImageCall>, SetBadgeImageCall {image, label, identifier});
}

void RecordingFinderSyncController::setBadgeIdentifier(const QString& identifier, const QUrl& url)
{
    recorded.emplace_back(std::in_place_type<SetBadgeIdentifierCall>, SetBadgeIdentifierCall {identifier, url});
}

} // namespace plenko::test

namespace plenko {

void PrintTo(const BadgeImage& image, std::ostream* out)
{
    *out << "BadgeImage{" << image.symbolName.toStdString() << ", \"" << image.accessibilityDescription.toStdString()
         << "\", #"
         << QString::asprintf("%02X%02X%02X", image.color.red, image.color.green, image.color.blue).toStdString()
         << "}";
}

void PrintTo(const SetDirectoryURLsCall& call, std::ostream* out)
{
    // QSet iterates in no fixed order, so the addresses are sorted to make the message the same
    // from run to run.
    QStringList urls;
    for (const QUrl& url : call.urls)
        urls.append(url.toString());
    std::sort(urls.begin(), urls.end());
    *out << "setDirectoryURLs{" << urls.join(QStringLiteral(", ")).toStdString() << "}";
}

void PrintTo(const SetBadgeImageCall& call, std::ostream* out)
{
    *out << "setBadgeImage{";
    PrintTo(call.image, out);
    *out << ", \"" << call.label.toStdString() << "\", \"" << call.identifier.toStdString() << "\"}";
}

void PrintTo(const SetBadgeIdentifierCall& call, std::ostream* out)
{
    *out << "setBadgeIdentifier{\"" << call.identifier.toStdString() << "\", " << call.url.toString().toStdString()
         << "}";
}

} // namespace plenko
