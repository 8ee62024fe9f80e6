#pragma once

#include "core/Error.h"

namespace plenko {

// A failure of the operating system (code is its errno) or of one of our stand-ins for a platform
// service (code 0); the message is what the user reads.
class PlatformError : public Error {
public:
    PlatformError(int code, QString message)
        : code(code)
        , message(std::move(message))
    {
    }

    // The system's own text for an errno value.
    static PlatformError fromErrno(int code);
    // The same, after the path it happened on: "<path>: <text>".
    static PlatformError fromErrno(int code, const QString& path);

    QString description() const override { return message; }
    QString technicalDetail() const override;

    int code;
    QString message;
};

} // namespace plenko
