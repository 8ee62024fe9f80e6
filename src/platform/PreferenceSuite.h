#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <variant>

namespace plenko {

// A stored preference keeps its type: a Boolean is never read back as a number.
using PreferenceValue = std::variant<bool, qint64, double, QString>;

// One named suite of preferences, shared by every process of the user that opens the same name.
class PreferenceSuite {
public:
    virtual ~PreferenceSuite() = default;

    virtual std::optional<PreferenceValue> value(const QString& key) const = 0;
    virtual void setValue(const QString& key, const PreferenceValue& value) = 0;
    virtual void removeValue(const QString& key) = 0;

    // The value when one of that type is stored; absent for a missing key or another type.
    std::optional<bool> boolValue(const QString& key) const { return typed<bool>(key); }
    std::optional<qint64> integerValue(const QString& key) const { return typed<qint64>(key); }
    std::optional<double> realValue(const QString& key) const { return typed<double>(key); }
    std::optional<QString> textValue(const QString& key) const { return typed<QString>(key); }

private:
    template <typename T>
    std::optional<T> typed(const QString& key) const
    {
        const auto stored = value(key);
        if (stored && std::holds_alternative<T>(*stored))
            return std::get<T>(*stored);
        return std::nullopt;
    }
};

// Opens suites by name.
class PreferenceSuiteProvider {
public:
    virtual ~PreferenceSuiteProvider() = default;
    // Nothing when the name cannot name a suite.
    virtual std::shared_ptr<PreferenceSuite> open(const QString& suiteName) const = 0;
};

} // namespace plenko
