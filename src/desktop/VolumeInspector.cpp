/*
 * Describes the volume under a path from two sources: statvfs decides whether there is an answer
 * at all, and the mount table adds the entry when it can be read.
 */
#include "desktop/VolumeInspector.h"

#include <QFile>

#include <sys/statvfs.h>

namespace plenko {

VolumeInspector::~VolumeInspector() = default;

SystemVolumeInspector::SystemVolumeInspector(ProcMountTable table)
    : table(std::move(table))
{
}

std::optional<VolumeDescription> SystemVolumeInspector::describe(const QString& path) const
{
    struct statvfs info { };
    if (::statvfs(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    VolumeDescription description;
    description.isReadOnly = (info.f_flag & ST_RDONLY) != 0;
    if (const auto entries = table.entries())
        description.mount = mountHolding(*entries, path);
    return description;
}

std::optional<MountEntry> SystemVolumeInspector::mountHolding(const QList<MountEntry>& entries, const QString& path)
{
    std::optional<MountEntry> best;
    for (const MountEntry& entry : entries) {
        const QString& point = entry.mountPoint;
        // The added slash keeps /mnt/a from holding /mnt/ab. The root needs its own case, as "//"
        // starts no ordinary path.
        const bool holds = point == QStringLiteral("/") || path == point || path.startsWith(point + u'/');
        // For /mnt/a/x the points /, /mnt and /mnt/a have lengths 1, 4 and 6, so /mnt/a wins; >=
        // lets the later of two equals replace the earlier.
        if (holds && (!best || point.size() >= best->mountPoint.size()))
            best = entry;
    }
    return best;
}

} // namespace plenko
