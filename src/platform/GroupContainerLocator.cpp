/*
 * Joins the identifier to the user's generic data folder by text alone, neither creating nor
 * checking the result.
 */
#include "platform/GroupContainerLocator.h"

#include <QDir>
#include <QStandardPaths>

namespace plenko {

std::optional<QString> XdgGroupContainerLocator::containerPath(const QString& identifier) const
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty())
        return std::nullopt;
    return QDir(dataHome).filePath(identifier);
}

} // namespace plenko
