/*
 * Looks up variables of the running process through Qt, telling an unset variable (nothing) from
 * an empty one.
 */
#include "platform/Environment.h"

#include <QtGlobal>

namespace plenko {

std::optional<QString> ProcessEnvironment::value(const QString& name) const
{
    const QByteArray key = name.toLocal8Bit();
    if (!qEnvironmentVariableIsSet(key.constData()))
        return std::nullopt;
    return qEnvironmentVariable(key.constData());
}

} // namespace plenko
