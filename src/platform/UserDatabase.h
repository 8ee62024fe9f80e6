#pragma once

#include <QString>

#include <optional>

namespace plenko {

// The system's user database and the process's idea of its home folder.
class UserDatabase {
public:
    virtual ~UserDatabase() = default;
    // The current user's home directory as the user database records it, if any.
    virtual std::optional<QString> recordedHomeDirectory() const = 0;
    // The home directory the process environment names.
    virtual QString processHomeDirectory() const = 0;
};

class SystemUserDatabase final : public UserDatabase {
public:
    std::optional<QString> recordedHomeDirectory() const override;
    QString processHomeDirectory() const override;
};

} // namespace plenko
