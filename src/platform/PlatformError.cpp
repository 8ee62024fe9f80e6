#include "platform/PlatformError.h"

#include <system_error>

namespace plenko {

PlatformError PlatformError::fromErrno(int code)
{
    return PlatformError(code, QString::fromLocal8Bit(std::generic_category().message(code).c_str()));
}

} // namespace plenko
