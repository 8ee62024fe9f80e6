#pragma once

#include <QString>

namespace plenko {

// The general pasteboard (the desktop's clipboard).
class Pasteboard {
public:
    virtual ~Pasteboard() = default;
    virtual void clearContents() = 0;
    virtual void setString(const QString& text) = 0;
};

} // namespace plenko
