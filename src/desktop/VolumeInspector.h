#pragma once

#include "platform/MountTable.h"

#include <QString>

#include <optional>

namespace plenko {

// What the system says of the volume that holds a path.
struct VolumeDescription {
    bool isReadOnly = false;
    // The mount that holds the path; absent when the mount table cannot be read.
    std::optional<MountEntry> mount;

    bool operator==(const VolumeDescription&) const = default;
};

class VolumeInspector {
public:
    virtual ~VolumeInspector();
    // Nothing when the volume cannot be asked about.
    virtual std::optional<VolumeDescription> describe(const QString& path) const = 0;
};

// statvfs for the read-only flag, the kernel's mount table for the mount.
class SystemVolumeInspector final : public VolumeInspector {
public:
    explicit SystemVolumeInspector(ProcMountTable table = ProcMountTable());
    std::optional<VolumeDescription> describe(const QString& path) const override;

    // The entry whose mount point holds the path most closely; of stacked mounts, the one mounted last.
    static std::optional<MountEntry> mountHolding(const QList<MountEntry>& entries, const QString& path);

private:
    ProcMountTable table;
};

} // namespace plenko
