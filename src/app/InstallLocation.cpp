/*
 * Decides whether the executable lies where it should not run from, and supplies the texts that
 * tell the user so. The check asks the volume inspector about the executable's folder, then judges
 * the mount it gets back by mount point first and file system type second. The resulting verdict
 * selects a title and a description, both empty for ok. Nothing is kept between calls.
 */
#include "app/InstallLocation.h"

#include "desktop/VolumeInspector.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace plenko {

namespace {

// The added slash keeps siblings out: "/usr/lib" is under "/usr", "/usrlocal" is not.
bool isAtOrUnder(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + u'/');
}

} // namespace

InstallLocation::Verdict InstallLocation::check()
{
    return check(bundlePath(), SystemVolumeInspector());
}

InstallLocation::Verdict InstallLocation::check(const QString& bundle, const VolumeInspector& volumes)
{
    const bool readOnly = isOnReadOnlyVolume(QFileInfo(bundle).absolutePath(), volumes);
    // Tested before the read-only result is used, so a translocated copy on a read-only volume
    // still gets the translocation advice.
    if (bundle.contains(QStringLiteral("/AppTranslocation/")))
        return Verdict::translocated;
    return readOnly ? Verdict::readOnlyVolume : Verdict::ok;
}

bool InstallLocation::isOnReadOnlyVolume(const QString& path, const VolumeInspector& volumes)
{
    const auto volume = volumes.describe(path);
    // Each test guards the next: an unknown volume or one without a mount entry yields false
    // before the mount is dereferenced.
    return volume && volume->isReadOnly && volume->mount && isOwnImageOrRemovableMount(*volume->mount);
}

bool InstallLocation::isOwnImageOrRemovableMount(const MountEntry& mount)
{
    const QString& point = mount.mountPoint;
    // The root needs its own test, since isAtOrUnder would look for the prefix "//". Without it, a
    // system whose root is a squashfs would pass as an image below.
    if (point == QStringLiteral("/"))
        return false;
    // Ruled out before the type test, because a snap is itself a mounted squashfs and would match
    // there.
    for (const QString& system : {QStringLiteral("/usr"), QStringLiteral("/app"), QStringLiteral("/snap")}) {
        if (isAtOrUnder(point, system))
            return false;
    }
    if (point.startsWith(QStringLiteral("/media/")) || point.startsWith(QStringLiteral("/run/media/")))
        return true;
    const QString& type = mount.fileSystemType;
    // Whole names are compared; other "fuse." types get the last test, where "/tmp/.mount_abc"
    // passes by its final section ".mount_abc".
    for (const QString& image : {QStringLiteral("squashfs"), QStringLiteral("iso9660"), QStringLiteral("udf"),
             QStringLiteral("erofs"), QStringLiteral("cramfs"), QStringLiteral("fuse.squashfuse"),
             QStringLiteral("fuse.squashfuse_ll"), QStringLiteral("fuse.fuseiso")}) {
        if (type == image)
            return true;
    }
    // The AppImage runtime mounts its image with FUSE at a folder named ".mount_…".
    return type.startsWith(QStringLiteral("fuse.")) && point.section(u'/', -1).startsWith(QStringLiteral(".mount_"));
}

QString InstallLocation::bundlePath()
{
    return QCoreApplication::applicationFilePath();
}

QString InstallLocation::revealPath()
{
    const QString image = qEnvironmentVariable("APPIMAGE");
    // A variable that is unset, or names a file that is gone, falls back to the executable.
    return !image.isEmpty() && QFileInfo(image).isFile() ? image : bundlePath();
}

QString InstallLocation::title(Verdict verdict)
{
    // Having no default label lets a compiler that warns about unhandled enumerators point here
    // when Verdict grows.
    switch (verdict) {
    case Verdict::translocated:
        return QStringLiteral("Move Plenko to a folder you install programs into");
    case Verdict::readOnlyVolume:
        return QStringLiteral("Plenko is running from the image");
    case Verdict::ok:
        break;
    }
    return QString();
}

QString InstallLocation::description(Verdict verdict)
{
    switch (verdict) {
    case Verdict::translocated:
        return QStringLiteral("Your desktop is running Plenko from a temporary copy, so it cannot save anything and "
                              "the file manager will not offer its badge service.\n\nDrag Plenko into a folder you "
                              "install programs into (such as ~/Applications or /opt) using the file manager, then "
                              "open it from there. Moving it with `mv` in a terminal will not fix this.");
    case Verdict::readOnlyVolume:
        return QStringLiteral("Plenko is open from the image, which is read-only. Nothing it saves will survive, and "
                              "the file manager will not offer its badge service.\n\nDrag Plenko into a folder you "
                              "install programs into (such as ~/Applications or /opt), eject the image, then open "
                              "Plenko from that folder.");
    case Verdict::ok:
        break;
    }
    return QString();
}

} // namespace plenko
