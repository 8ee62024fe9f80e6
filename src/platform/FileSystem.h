#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace plenko {

enum class FileType { directory, regular, symbolicLink, other };

struct FileStatus {
    quint64 device = 0;
    quint64 inode = 0;
    FileType type = FileType::other;
    // Nanoseconds since 1970, where the file system keeps a birth time: with device and inode it tells
    // an item from a later one that was given its freed inode.
    std::optional<qint64> birthTime;

    bool operator==(const FileStatus&) const = default;
};

// What stat(2) or lstat(2) gave: the status, or the errno it failed with.
struct StatResult {
    int error = 0;
    FileStatus status; // meaningful when error is 0

    bool ok() const { return error == 0; }
    bool operator==(const StatResult&) const = default;
};

struct DirectoryEntry {
    QString name;
    quint64 inode = 0;
    std::optional<FileType> type; // absent when the listing does not tell (the caller may lstat)

    bool operator==(const DirectoryEntry&) const = default;
};

// The few file-system calls the storage core makes, behind one seam so that tests can make them fail
// (the tests run as root, where the kernel never refuses). Its calls may come from several threads at once.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    // stat(2) (statx here, for the birth time): follows symbolic links.
    virtual StatResult status(const QString& path) const = 0;
    // The same for a path as the system names it (UTF-8, as QFile::encodeName gives it; valid, with no zero
    // byte): a path taken from stored bytes need not be turned into text and back.
    virtual StatResult systemPathStatus(QByteArrayView path) const { return status(QString::fromUtf8(path)); }
    // lstat(2): the link itself.
    virtual StatResult linkStatus(const QString& path) const = 0;
    // The entries of a folder in the order the system gives them, without "." and "..".
    // Throws PlatformError.
    virtual QList<DirectoryEntry> list(const QString& path) const = 0;
};

class LinuxFileSystem final : public FileSystem {
public:
    StatResult status(const QString& path) const override;
    StatResult systemPathStatus(QByteArrayView path) const override;
    StatResult linkStatus(const QString& path) const override;
    QList<DirectoryEntry> list(const QString& path) const override;
};

// A file name or path as the system gives it, as the text that converts back to exactly those bytes:
// a leading byte-order mark is kept, and bytes that are not UTF-8 give nothing, since the text Qt would
// make of them (with U+FFFD, or without the mark) names another file.
std::optional<QString> decodeFileName(QByteArrayView bytes);

// The last component of a path, as a URL names it: "b" for "/a/b", "/" for the root.
// The path without the slashes after its last name ("/" stays "/").
QString withoutTrailingSlashes(const QString& path);
QString lastPathComponent(const QString& path);
// The same as a view into path.
QStringView lastPathComponentOf(QStringView path);

} // namespace plenko
