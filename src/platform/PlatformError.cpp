/*
 * Builds errors from errno values, pairing the system's message with the number.
 */
#include "platform/PlatformError.h"

#include <system_error>

namespace plenko {

PlatformError PlatformError::fromErrno(int code)
{
    return PlatformError(code, QString::fromLocal8Bit(std::generic_category().message(code).c_str()));
}

// Code 0 stands for no errno and gives no detail; 13 gives "errno 13".
QString PlatformError::technicalDetail() const
{
    return code == 0 ? QString() : QStringLiteral("errno %1").arg(code);
}

PlatformError PlatformError::fromErrno(int code, const QString& path)
{
    return PlatformError(code, path + QStringLiteral(": ") + fromErrno(code).message);
}

} // namespace plenko
