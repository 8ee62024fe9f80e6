#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace plenko {

// The application's information dictionary: values fixed when the program is built.
class InfoDictionary {
public:
    virtual ~InfoDictionary() = default;
    virtual std::optional<QVariant> object(const QString& key) const = 0;
};

// The dictionary compiled into this build.
class BundledInfoDictionary final : public InfoDictionary {
public:
    std::optional<QVariant> object(const QString& key) const override;
};

} // namespace plenko
