#pragma once

#include <QList>
#include <QUrl>

namespace plenko {

// The desktop's file manager and default applications.
class Workspace {
public:
    virtual ~Workspace() = default;
    // Shows the items selected in a file-manager window.
    virtual void activateFileViewerSelecting(const QList<QUrl>& urls) = 0;
    // Opens the item with its default application; false when nothing could open it.
    virtual bool open(const QUrl& url) = 0;
};

// org.freedesktop.FileManager1 on the session bus, else the items' folder in the default file manager.
class DesktopWorkspace final : public Workspace {
public:
    void activateFileViewerSelecting(const QList<QUrl>& urls) override;
    bool open(const QUrl& url) override;
};

} // namespace plenko
