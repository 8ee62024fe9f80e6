/*
 * Carries a failure to find the App Group identifier or to use its container. The two static
 * factories are the way to build one, and they keep kind and the other fields in step.
 */
#pragma once

#include "core/Error.h"
#include "storage/AppGroupContainer.h"

#include <optional>

namespace plenko {

class AppGroupError : public Error {
public:
    enum class Kind { containerUnreachable, identifierNotConfigured };

    static AppGroupError containerUnreachable(AppGroupContainer container, QString underlying)
    {
        return AppGroupError(Kind::containerUnreachable, std::move(container), std::move(underlying));
    }
    static AppGroupError identifierNotConfigured()
    {
        return AppGroupError(Kind::identifierNotConfigured, std::nullopt, QString());
    }

    QString description() const override;

    Kind kind;
    std::optional<AppGroupContainer> container; // with containerUnreachable
    QString underlying; // the file system's own text, with containerUnreachable

private:
    // Private, so that outside code cannot pair containerUnreachable with an absent container,
    // which description would then dereference.
    AppGroupError(Kind kind, std::optional<AppGroupContainer> container, QString underlying)
        : kind(kind)
        , container(std::move(container))
        , underlying(std::move(underlying))
    {
    }
};

} // namespace plenko
