#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace plenko {

struct FileStatus;

// What our bookmark bytes hold. The bytes are "PlenkoBM", one version byte, then each field as a
// four-byte big-endian length and that many bytes: the path (UTF-8), the device and the inode (eight
// bytes each, big-endian), the birth time (eight bytes, or none where the file system keeps none),
// whether it is a folder (one byte, 0 or 1) and the mount point the path lay on (UTF-8, empty when
// unknown).
struct BookmarkRecord {
    static constexpr char magic[] = "PlenkoBM";
    static constexpr int magicSize = 8;
    static constexpr quint8 currentVersion = 1;

    QString path; // absolute
    quint64 device = 0;
    quint64 inode = 0;
    std::optional<qint64> birthTime;
    bool isDirectory = false;
    QString mountPoint;

    bool operator==(const BookmarkRecord&) const = default;

    // True when the status is of the recorded item: the same device and inode, the same kind, and the
    // same birth time where both are known (an inode is given again once its item is deleted).
    bool isSameItem(const FileStatus& status) const;

    // The fields where they lie in the bytes, the texts left undecoded.
    struct Layout {
        QByteArrayView path; // UTF-8
        quint64 device = 0;
        quint64 inode = 0;
        std::optional<qint64> birthTime;
        bool isDirectory = false;
        QByteArrayView mountPoint; // UTF-8

        bool isSameItem(const FileStatus& status) const;
    };

    QByteArray encode() const;
    // Checks every length against the bytes at hand. Throws PlatformError for bytes that are not one of
    // our bookmarks, are of another version, or are damaged.
    static BookmarkRecord decode(const QByteArray& bytes);
    // What decode checks, but the texts only for what decoding them would not find (a zero byte, a path
    // that is not absolute); views into bytes, which must outlive it. A text that is no UTF-8 is for decode to
    // refuse.
    static Layout layout(const QByteArray& bytes);
    // A text of a layout as decode reads it; throws PlatformError where decode finds the bookmark damaged.
    static QString text(QByteArrayView field);
    static void checkText(QByteArrayView field);
};

} // namespace plenko
