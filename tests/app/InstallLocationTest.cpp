/*
 * Checks the verdict on the folder a program runs from and the reading of the mount table that
 * describes such folders. The verdict is tested against a fake inspector filled with one described
 * folder per case, so no real mounts are needed. The table reader is tested with fixed text, first
 * parsed into entries and then searched for the mount that holds a path. Two checks touch the real
 * machine: the verdict on the running test program and the description of a temporary folder.
 */
#include "app/InstallLocation.h"

#include "desktop/VolumeInspector.h"
#include "support/TempDir.h"

#include <QHash>

#include <gtest/gtest.h>

namespace plenko {
namespace {

// Describes the folders it was told of, and nothing else.
class FakeVolumeInspector final : public VolumeInspector {
public:
    // Looked up by the exact path, with no search through parent folders, so a test has to insert
    // the very folder that will be asked about.
    QHash<QString, VolumeDescription> volumes;
    // Mutable because describe is const and still has to record its calls.
    mutable QStringList asked;

    std::optional<VolumeDescription> describe(const QString& path) const override
    {
        asked.append(path);
        const auto it = volumes.constFind(path);
        return it == volumes.constEnd() ? std::nullopt : std::optional<VolumeDescription>(*it);
    }
};

// Both option lists say ro, even for the cases wrapped as writable below. A writable stick
// therefore comes out as ok only if the verdict goes by the volume's own read-only flag and not by
// these options.
MountEntry mount(const QString& point, const QString& type, const QString& source = QStringLiteral("/dev/sda1"))
{
    return MountEntry {point, type, source, {QStringLiteral("ro")}, {QStringLiteral("ro")}};
}

TEST(InstallLocation, ReadOnlyCountsOnlyForTheApplicationsOwnImageOrRemovableMedium)
{
    using Verdict = InstallLocation::Verdict;
    struct Case {
        const char* what;
        QString executable;
        std::optional<VolumeDescription> volume; // of the executable's folder
        Verdict expected;
    };
    const auto readOnly = [](MountEntry entry) { return VolumeDescription {true, std::move(entry)}; };
    const auto writable = [](MountEntry entry) { return VolumeDescription {false, std::move(entry)}; };
    const QString appImage = QStringLiteral("/tmp/.mount_PlenkoXa81Qz");
    // A read-only volume is not enough for a complaint: the root, /usr, /app, /snap and a network
    // mount all stay ok. Squashfs appears on both sides, ok under /snap/plenko/12 but reported at
    // /usrdata, which also shows that /usr must match as a whole folder name. Translocation is
    // recognised by a path component spelled exactly AppTranslocation, and it wins over the
    // read-only image when both apply. Where the volume or its mount is unknown, the verdict is
    // ok.
    const Case cases[] = {
        {"an ordinary writable install", QStringLiteral("/home/ann/bin/plenko"),
            writable(mount(QStringLiteral("/"), QStringLiteral("ext4"))), Verdict::ok},
        {"an AppImage", appImage + QStringLiteral("/usr/bin/plenko"),
            readOnly(mount(
                appImage, QStringLiteral("fuse.Plenko-x86_64.AppImage"), QStringLiteral("Plenko-x86_64.AppImage"))),
            Verdict::readOnlyVolume},
        {"an AppImage mounted by squashfuse", QStringLiteral("/run/user/1000/plenko/usr/bin/plenko"),
            readOnly(mount(QStringLiteral("/run/user/1000/plenko"), QStringLiteral("fuse.squashfuse"))),
            Verdict::readOnlyVolume},
        {"a mounted ISO image", QStringLiteral("/mnt/iso/plenko/plenko"),
            readOnly(mount(QStringLiteral("/mnt/iso"), QStringLiteral("iso9660"), QStringLiteral("/dev/loop3"))),
            Verdict::readOnlyVolume},
        {"a disc", QStringLiteral("/mnt/dvd/plenko"),
            readOnly(mount(QStringLiteral("/mnt/dvd"), QStringLiteral("udf"), QStringLiteral("/dev/sr0"))),
            Verdict::readOnlyVolume},
        {"a read-only stick", QStringLiteral("/media/ann/STICK/plenko/plenko"),
            readOnly(mount(QStringLiteral("/media/ann/STICK"), QStringLiteral("vfat"), QStringLiteral("/dev/sdb1"))),
            Verdict::readOnlyVolume},
        {"a read-only stick under /run/media", QStringLiteral("/run/media/ann/STICK/plenko"),
            readOnly(mount(QStringLiteral("/run/media/ann/STICK"), QStringLiteral("exfat"))), Verdict::readOnlyVolume},
        {"a writable stick", QStringLiteral("/media/ann/STICK/plenko"),
            writable(mount(QStringLiteral("/media/ann/STICK"), QStringLiteral("vfat"))), Verdict::ok},
        {"an AppImage mount that is writable", appImage + QStringLiteral("/usr/bin/plenko"),
            writable(mount(appImage, QStringLiteral("fuse.Plenko.AppImage"))), Verdict::ok},
        {"a read-only root", QStringLiteral("/usr/bin/plenko"),
            readOnly(mount(QStringLiteral("/"), QStringLiteral("btrfs"))), Verdict::ok},
        {"a read-only /usr", QStringLiteral("/usr/bin/plenko"),
            readOnly(mount(QStringLiteral("/usr"), QStringLiteral("ext4"))), Verdict::ok},
        {"a /usr image of an immutable system", QStringLiteral("/usr/local/bin/plenko"),
            readOnly(mount(QStringLiteral("/usr"), QStringLiteral("erofs"))), Verdict::ok},
        {"Flatpak", QStringLiteral("/app/bin/plenko"),
            readOnly(mount(QStringLiteral("/app"), QStringLiteral("ext4"), QStringLiteral("/dev/nvme0n1p2"))),
            Verdict::ok},
        {"Snap", QStringLiteral("/snap/plenko/12/usr/bin/plenko"),
            readOnly(
                mount(QStringLiteral("/snap/plenko/12"), QStringLiteral("squashfs"), QStringLiteral("/dev/loop7"))),
            Verdict::ok},
        {"a read-only network mount", QStringLiteral("/mnt/server/plenko"),
            readOnly(mount(QStringLiteral("/mnt/server"), QStringLiteral("fuse.sshfs"))), Verdict::ok},
        {"a folder that merely starts like /usr", QStringLiteral("/usrdata/plenko"),
            readOnly(mount(QStringLiteral("/usrdata"), QStringLiteral("squashfs"))), Verdict::readOnlyVolume},
        {"a volume that cannot be asked about", QStringLiteral("/media/ann/STICK/plenko"), std::nullopt, Verdict::ok},
        {"a read-only volume without a mount table", QStringLiteral("/media/ann/STICK/plenko"),
            VolumeDescription {true, std::nullopt}, Verdict::ok},
        {"a translocated copy", QStringLiteral("/private/var/folders/x/AppTranslocation/1F2/d/plenko"),
            writable(mount(QStringLiteral("/"), QStringLiteral("ext4"))), Verdict::translocated},
        {"a translocated copy on an image", QStringLiteral("/mnt/iso/AppTranslocation/plenko"),
            readOnly(mount(QStringLiteral("/mnt/iso"), QStringLiteral("iso9660"))), Verdict::translocated},
        {"AppTranslocation as the end of a longer name", QStringLiteral("/home/ann/MyAppTranslocation/plenko"),
            writable(mount(QStringLiteral("/"), QStringLiteral("ext4"))), Verdict::ok},
        {"AppTranslocation as the start of a longer name", QStringLiteral("/home/ann/AppTranslocationX/plenko"),
            writable(mount(QStringLiteral("/"), QStringLiteral("ext4"))), Verdict::ok},
        {"a lower-case appTranslocation", QStringLiteral("/home/ann/apptranslocation/plenko"),
            writable(mount(QStringLiteral("/"), QStringLiteral("ext4"))), Verdict::ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew per case, so that asked holds the lookups of this case alone.
        FakeVolumeInspector volumes;
        // Drops the last component: /home/ann/bin/plenko becomes /home/ann/bin. The fake is keyed
        // by this text, so it must equal the folder that check derives.
        const QString folder = c.executable.section(u'/', 0, -2);
        if (c.volume)
            volumes.volumes.insert(folder, *c.volume);
        EXPECT_EQ(InstallLocation::check(c.executable, volumes), c.expected);
        // This holds for the translocated cases too, although their path alone would settle the
        // verdict.
        EXPECT_EQ(volumes.asked, QStringList {folder}) << "one lookup of the executable's folder, every time";
    }
}

TEST(InstallLocation, TheGateNamesTheProblem)
{
    using Verdict = InstallLocation::Verdict;
    EXPECT_EQ(InstallLocation::title(Verdict::translocated),
        QStringLiteral("Move Plenko to a folder you install programs into"));
    EXPECT_EQ(InstallLocation::title(Verdict::readOnlyVolume), QStringLiteral("Plenko is running from the image"));
    EXPECT_TRUE(InstallLocation::description(Verdict::translocated).contains(QStringLiteral("`mv`")));
    // One blank line, so the text has exactly two paragraphs.
    EXPECT_EQ(InstallLocation::description(Verdict::readOnlyVolume).count(QStringLiteral("\n\n")), 1);
}

TEST(InstallLocation, ThisBuildRunsFromAnOrdinaryPlace)
{
    // No path or inspector is passed, so unlike in the cases above the result depends on where the
    // tests are run from.
    EXPECT_EQ(InstallLocation::check(), InstallLocation::Verdict::ok);
}

TEST(SystemVolumeInspector, ReadsTheMountThatHoldsAPath)
{
    // Lines in the format of /proc/self/mountinfo. The optional fields before the lone dash number
    // one, two or none here, so the file system type can't be found by counting columns from the
    // start. The last line has mount 40 as its parent and the same mount point, so it lies on top
    // of the ISO image.
    const QByteArray text = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw,errors=remount-ro\n"
                            "40 22 7:3 / /mnt/iso ro,nosuid shared:7 master:2 - iso9660 /dev/loop3 ro,nojoliet\n"
                            "41 22 0:51 / /tmp/.mount_Plenko\\040A ro,nosuid,nodev - fuse.Plenko.AppImage "
                            "Plenko.AppImage ro,user_id=0\n"
                            "42 22 8:17 / /mnt/iso2 rw - vfat /dev/sdb1 rw\n"
                            "43 40 8:18 / /mnt/iso rw - ext4 /dev/sdb2 rw\n";
    const QList<MountEntry> entries = ProcMountTable::parseEntries(text);
    // Stops the test on a wrong count, since the checks below index into the list.
    ASSERT_EQ(entries.size(), 5);
    EXPECT_EQ(entries[1],
        (MountEntry {QStringLiteral("/mnt/iso"), QStringLiteral("iso9660"), QStringLiteral("/dev/loop3"),
            {QStringLiteral("ro"), QStringLiteral("nosuid")}, {QStringLiteral("ro"), QStringLiteral("nojoliet")}}));
    // The kernel writes a space in a mount point as the octal escape \040, which must be decoded
    // before the point can match a real path.
    EXPECT_EQ(entries[2].mountPoint, QStringLiteral("/tmp/.mount_Plenko A"));
    EXPECT_EQ(entries[2].fileSystemType, QStringLiteral("fuse.Plenko.AppImage"));
    EXPECT_TRUE(entries[2].isReadOnly());
    EXPECT_FALSE(entries[0].isReadOnly()) << "errors=remount-ro is not ro";

    // Joins mount point and type, because two entries share /mnt/iso and the point alone would not
    // tell which was chosen.
    const auto holding = [&](const QString& path) {
        const auto entry = SystemVolumeInspector::mountHolding(entries, path);
        return entry ? entry->mountPoint + u' ' + entry->fileSystemType : QString();
    };
    EXPECT_EQ(holding(QStringLiteral("/home/ann")), QStringLiteral("/ ext4"));
    EXPECT_EQ(holding(QStringLiteral("/tmp/.mount_Plenko A/usr/bin")),
        QStringLiteral("/tmp/.mount_Plenko A fuse.Plenko.AppImage"));
    // The later entry /mnt/iso is a textual prefix of this path too, so taking the last entry
    // whose text matches would wrongly give ext4.
    EXPECT_EQ(holding(QStringLiteral("/mnt/iso2/x")), QStringLiteral("/mnt/iso2 vfat"));
    EXPECT_EQ(holding(QStringLiteral("/mnt/iso")), QStringLiteral("/mnt/iso ext4")) << "the mount on top";
    EXPECT_EQ(SystemVolumeInspector::mountHolding({}, QStringLiteral("/x")), std::nullopt);

    test::TempDir dir;
    const auto here = SystemVolumeInspector().describe(dir.path());
    // From here on the real system is asked; the assertion keeps the empty result from being
    // dereferenced.
    ASSERT_TRUE(here);
    EXPECT_FALSE(here->isReadOnly);
    // The mount is optional apart from the volume itself: a volume may be described without one,
    // as in the case without a mount table above.
    ASSERT_TRUE(here->mount);
    EXPECT_TRUE(dir.path() == here->mount->mountPoint || dir.path().startsWith(here->mount->mountPoint));
    // A path that doesn't exist gives no description, the same answer the fake gives for a folder
    // it was not told of.
    EXPECT_EQ(SystemVolumeInspector().describe(dir.filePath(QStringLiteral("missing"))), std::nullopt);
}

} // namespace
} // namespace plenko
