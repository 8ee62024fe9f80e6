#pragma once

#include <QString>

namespace plenko {

struct MountEntry;
class VolumeInspector;

// Whether the application runs from a place it must not run from: a temporary copy, or a read-only
// image or removable medium of its own, where nothing it writes would last.
class InstallLocation {
public:
    enum class Verdict { ok, translocated, readOnlyVolume };

    InstallLocation() = delete;

    // The running executable on this system.
    static Verdict check();
    // The executable at bundlePath, whose folder the inspector describes.
    static Verdict check(const QString& bundlePath, const VolumeInspector& volumes);

    // True only for a read-only volume that is the application's own image or removable medium; a
    // volume that cannot be asked about counts as writable.
    static bool isOnReadOnlyVolume(const QString& path, const VolumeInspector& volumes);
    // An image (squashfs, ISO 9660, UDF, …, or an AppImage's FUSE mount) or a removable medium under
    // /media or /run/media, and not the root, /usr, /app (Flatpak) or /snap, where a system-wide
    // install may lie read-only.
    static bool isOwnImageOrRemovableMount(const MountEntry& mount);

    // The running executable's path, and what "Reveal" shows: the AppImage file when running from one.
    static QString bundlePath();
    static QString revealPath();

    static QString title(Verdict verdict);
    static QString description(Verdict verdict);
};

} // namespace plenko
