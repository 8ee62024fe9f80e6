#pragma once

#include <QString>

#include <optional>

namespace plenko {

// Hands out the folder that the application and the badge extension share for an App Group.
class GroupContainerLocator {
public:
    virtual ~GroupContainerLocator() = default;
    // The container's absolute path, or nothing when the desktop gives no place for it.
    virtual std::optional<QString> containerPath(const QString& identifier) const = 0;
};

// $XDG_DATA_HOME/<identifier>.
class XdgGroupContainerLocator final : public GroupContainerLocator {
public:
    std::optional<QString> containerPath(const QString& identifier) const override;
};

} // namespace plenko
