/*
 * Puts reading environment variables behind an interface, so that code taking an Environment can
 * be handed other values.
 */
#pragma once

#include <QString>

#include <optional>

namespace plenko {

// The process environment.
class Environment {
public:
    virtual ~Environment() = default;
    virtual std::optional<QString> value(const QString& name) const = 0;
};

class ProcessEnvironment final : public Environment {
public:
    std::optional<QString> value(const QString& name) const override;
};

} // namespace plenko
