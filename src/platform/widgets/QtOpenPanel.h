#pragma once

#include "platform/desktop/OpenPanel.h"

namespace plenko {

// A QFileDialog in folder mode.
class QtOpenPanel final : public OpenPanel {
public:
    QList<QUrl> runModal(const Request& request) override;
};

} // namespace plenko
