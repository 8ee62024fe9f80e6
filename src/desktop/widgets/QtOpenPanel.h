#pragma once

#include "desktop/OpenPanel.h"

#include <memory>

class QFileDialog;

namespace plenko {

class PreferenceSuite;

// A QFileDialog in folder mode. It opens where the request says, else in the folder the user last chose
// from, else in the home folder.
class QtOpenPanel final : public OpenPanel {
public:
    // The folder chosen from is kept in preferences, when there are any.
    explicit QtOpenPanel(std::shared_ptr<PreferenceSuite> preferences = nullptr);

    QList<QUrl> runModal(const Request& request) override;

    // Sets the dialog up for the request, as runModal shows it: folders only, read-only (no new folder,
    // no rename, no delete), the message shown inside it, the side bar and the columns as wide as the
    // names they show.
    static void configure(QFileDialog& dialog, const Request& request);

    // The preference that holds the path of the folder the user last chose from.
    static QString lastFolderKey() { return QStringLiteral("openPanelLastFolder"); }

private:
    QUrl startingFolder(const Request& request) const;

    const std::shared_ptr<PreferenceSuite> preferences;
};

} // namespace plenko
