#pragma once

#include "platform/FinderSyncCall.h"
#include "platform/FinderSyncController.h"

#include <QMap>

#include <iosfwd>
#include <optional>

namespace plenko::test {

// What the calls so far leave the file manager showing.
struct FinderSyncState {
    std::optional<QSet<QUrl>> directoryURLs; // absent until the first setDirectoryURLs
    QMap<QString, SetBadgeImageCall> badgeImages; // by identifier
    QMap<QUrl, QString> badgeIdentifiers; // items with a badge; the empty identifier removed the entry

    bool operator==(const FinderSyncState&) const = default;
};

FinderSyncState replay(const FinderSyncCalls& calls);

// Keeps every call made on it, in order.
class RecordingFinderSyncController final : public FinderSyncController {
public:
    void setDirectoryURLs(const QSet<QUrl>& urls) override;
    void setBadgeImage(const BadgeImage& image, const QString& label, const QString& identifier) override;
    void setBadgeIdentifier(const QString& identifier, const QUrl& url) override;

    const FinderSyncCalls& calls() const { return recorded; }
    // Only the calls of one kind, e.g. calls<SetBadgeIdentifierCall>().
    template <typename Call>
    std::vector<Call> calls() const
    {
        std::vector<Call> result;
        for (const FinderSyncCall& call : recorded) {
            if (const auto* match = std::get_if<Call>(&call))
                result.push_back(*match);
        }
        return result;
    }
    FinderSyncState state() const { return replay(recorded); }
    void clear() { recorded.clear(); }

private:
    FinderSyncCalls recorded;
};

} // namespace plenko::test

namespace plenko {

// Readable failure messages in tests.
void PrintTo(const BadgeImage& image, std::ostream* out);
void PrintTo(const SetDirectoryURLsCall& call, std::ostream* out);
void PrintTo(const SetBadgeImageCall& call, std::ostream* out);
void PrintTo(const SetBadgeIdentifierCall& call, std::ostream* out);

} // namespace plenko
