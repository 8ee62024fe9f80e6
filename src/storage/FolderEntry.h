#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace plenko {

struct FilePlatform;

// One visible top-level entry of a folder.
struct FolderEntry {
    QUrl url;
    QString name;
    bool isDirectory = false; // false also when it cannot be told

    bool operator==(const FolderEntry&) const = default;

    // The folder's visible entries, without descending: folders first, then by name in the order a
    // file manager shows (numbers by value, case ignored). Opens no scope. Throws PlatformError when
    // the folder cannot be listed.
    static QList<FolderEntry> contents(const FilePlatform& platform, const QUrl& folder);
};

} // namespace plenko
