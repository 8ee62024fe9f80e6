#pragma once

#include "desktop/Pasteboard.h"

namespace plenko {

// The application's QClipboard.
class ClipboardPasteboard final : public Pasteboard {
public:
    void clearContents() override;
    void setString(const QString& text) override;
};

} // namespace plenko
