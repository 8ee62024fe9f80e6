#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace plenko {

// A panel in which the user picks folders (never files, never a new folder).
class OpenPanel {
public:
    struct Request {
        QString prompt; // the accept button's text
        QString message; // shown above the folder list
        std::optional<QUrl> directoryURL; // where the panel opens; its own choice when absent
        bool allowsMultipleSelection = false;
    };

    virtual ~OpenPanel() = default;
    // Runs modally; the chosen folders, or nothing when the user cancelled.
    virtual QList<QUrl> runModal(const Request& request) = 0;
};

} // namespace plenko
