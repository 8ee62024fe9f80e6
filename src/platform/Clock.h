#pragma once

#include <QDateTime>

#include <functional>

namespace plenko {

// The current time; tests hand in their own.
using Clock = std::function<QDateTime()>;

inline QDateTime systemNow()
{
    return QDateTime::currentDateTimeUtc();
}

} // namespace plenko
