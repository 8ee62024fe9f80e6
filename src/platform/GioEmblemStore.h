#pragma once

#include "platform/GioEmblemBadgeHost.h"

namespace plenko {

// Folder emblems in GIO's file metadata, kept by the desktop's metadata service (gvfsd-metadata) on the
// session bus. On first use it checks, with short time limits, that the session bus and the service
// answer; where they do not, every read and write fails at once for the life of the store.
class GioEmblemStore final : public GioEmblemBadgeHost::EmblemStore {
public:
    std::optional<QStringList> emblems(const QString& folderPath) override;
    bool setEmblems(const QString& folderPath, const QStringList& emblems) override;

    bool isAvailable();

private:
    std::optional<bool> available;
};

} // namespace plenko
