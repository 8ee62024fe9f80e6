#include "storage/FolderEntry.h"

#include "platform/FileSystem.h"
#include "platform/LocalizedStandardOrder.h"
#include "platform/PlatformError.h"
#include "storage/FilePlatform.h"

#include <QCollator>
#include <QDir>

#include <algorithm>
#include <cerrno>

namespace plenko {

QList<FolderEntry> FolderEntry::contents(const FilePlatform& platform, const QUrl& folder)
{
    // Not a file URL, or a relative one: QDir would take the empty or relative path from the working
    // directory and list that instead.
    if (!folder.isLocalFile() || !QDir::isAbsolutePath(folder.toLocalFile()))
        throw PlatformError::fromErrno(ENOENT, folder.toDisplayString(QUrl::PreferLocalFile));
    const QDir directory(folder.toLocalFile());
    const QList<DirectoryEntry> listed = platform.files->list(directory.path());

    QList<FolderEntry> entries;
    entries.reserve(listed.size());
    for (const DirectoryEntry& item : listed) {
        if (item.name.startsWith(u'.'))
            continue;
        const QString path = directory.filePath(item.name);
        std::optional<FileType> type = item.type;
        if (!type) {
            // The listing did not say; an entry that cannot be examined is still listed.
            const StatResult found = platform.files->linkStatus(path);
            if (found.ok())
                type = found.status.type;
        }
        entries.append(FolderEntry {QUrl::fromLocalFile(path), item.name, type == FileType::directory});
    }

    const QCollator collator = localizedStandardCollator();
    std::stable_sort(entries.begin(), entries.end(), [&collator](const FolderEntry& a, const FolderEntry& b) {
        if (a.isDirectory != b.isDirectory)
            return a.isDirectory;
        return collator.compare(a.name, b.name) < 0;
    });
    return entries;
}

} // namespace plenko
