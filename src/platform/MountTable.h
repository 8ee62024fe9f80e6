#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace plenko {

// One line of the kernel's mount table.
struct MountEntry {
    QString mountPoint;
    QString fileSystemType; // "ext4", "squashfs", "fuse.sshfs", …
    QString source; // the device or what the file system names as its source
    QStringList mountOptions; // of this mount: "ro" or "rw" first
    QStringList superOptions; // of the file system as a whole

    bool operator==(const MountEntry&) const = default;
    bool isReadOnly() const
    {
        return mountOptions.contains(QStringLiteral("ro")) || superOptions.contains(QStringLiteral("ro"));
    }
};

// The volumes mounted in this process's view of the system.
class MountTable {
public:
    virtual ~MountTable() = default;
    // The mount points, read afresh; nothing when the table cannot be read.
    virtual std::optional<QStringList> mountPoints() const = 0;
};

// The kernel's table in /proc/self/mountinfo (or another file in its format).
class ProcMountTable final : public MountTable {
public:
    explicit ProcMountTable(QString path = QStringLiteral("/proc/self/mountinfo"));
    std::optional<QStringList> mountPoints() const override;
    // Every line, read afresh; nothing when the table cannot be read.
    std::optional<QList<MountEntry>> entries() const;

    // The mount points of mountinfo text; octal escapes such as "\040" are decoded.
    static QStringList parse(const QByteArray& text);
    static QList<MountEntry> parseEntries(const QByteArray& text);

private:
    std::optional<QByteArray> read() const;

    QString path;
};

// One reading of a mount table, taken when first asked and kept for a run of resolutions, so that a
// board of thousands of cards reads the table once.
class MountSnapshot {
public:
    explicit MountSnapshot(std::shared_ptr<const MountTable> table);

    // Reads the table now unless it was read before; copies taken afterwards share that one reading and may
    // be used on other threads.
    void read() { points(); }

    // True when the mount point is in the table, and also when the table cannot be read: an unreadable
    // table proves nothing gone.
    bool isMounted(const QString& mountPoint);
    // The same for the mount point's UTF-8 (valid), which need not be decoded again while the same mount
    // point is asked about in a row: a run of bookmarks mostly lies on one volume.
    bool isMounted(QByteArrayView mountPoint);
    // The mount point under which an absolute path lies (the longest that holds it); empty when the
    // table cannot be read.
    QString mountPointOf(const QString& path);

private:
    const std::optional<QSet<QString>>& points();

    std::shared_ptr<const MountTable> table;
    bool loaded = false;
    std::optional<QSet<QString>> cached;
    // The last mount point asked about by its UTF-8, and the answer.
    QByteArray lastAsked;
    bool lastMounted = false;
};

} // namespace plenko
