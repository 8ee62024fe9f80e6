#pragma once

#include "desktop/OpenPanel.h"

class QFileDialog;

namespace plenko {

// A QFileDialog in folder mode.
class QtOpenPanel final : public OpenPanel {
public:
    QList<QUrl> runModal(const Request& request) override;

    // Sets the dialog up for the request, as runModal shows it: folders only, read-only (no new folder,
    // no rename, no delete), the message shown inside it.
    static void configure(QFileDialog& dialog, const Request& request);
};

} // namespace plenko
