#pragma once

#include "platform/FinderSyncCall.h"
#include "platform/FinderSyncController.h"

namespace plenko {

// Appends one JSON line per call to a file, so that a test can run the extension's executable and check
// afterwards what it asked for. Each line is written whole and at once; a failed write is dropped.
class FileRecordingFinderSyncController final : public FinderSyncController {
public:
    explicit FileRecordingFinderSyncController(QString filePath);

    void setDirectoryURLs(const QSet<QUrl>& urls) override;
    void setBadgeImage(const BadgeImage& image, const QString& label, const QString& identifier) override;
    void setBadgeIdentifier(const QString& identifier, const QUrl& url) override;

    const QString& filePath() const { return path; }

    // The calls recorded in the file, in order; nothing for a file that does not exist or cannot be read.
    // A line that is not a recorded call is skipped.
    static FinderSyncCalls read(const QString& filePath);

private:
    void append(const FinderSyncCall& call) const;

    QString path;
};

} // namespace plenko
