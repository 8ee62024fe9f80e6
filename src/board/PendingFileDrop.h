#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace plenko {

// Files dropped on the board whose enclosing folder the user has not yet granted.
struct PendingFileDrop {
    QUrl folder; // the folder that holds the dropped files
    QStringList fileNames; // their last path components

    bool operator==(const PendingFileDrop&) const = default;

    // The folder's plain path.
    QString id() const { return folder.path(); }
};

} // namespace plenko
