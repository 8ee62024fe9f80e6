/*
 * Holds one SQL parameter as a variant, built through named factories that fix which SQLite type
 * it is stored as. The factories for flags, dates and optional values reduce to the basic ones, so
 * the storage conventions sit in one place. SQLiteStatement::bind visits the payload and picks the
 * library call from the alternative it holds.
 */
#pragma once

#include "storage/Timestamp.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>

namespace plenko {

// One value to bind to a statement parameter.
class SQLiteValue {
public:
    // A type of its own for NULL. It is what the last branch in bind stands for, so another
    // alternative added to Payload would be bound as NULL until it has its own branch there.
    struct Null {
        bool operator==(const Null&) const = default;
    };
    using Payload = std::variant<qint64, double, QString, QByteArray, Null>;

    static SQLiteValue integer(qint64 value) { return SQLiteValue(Payload(std::in_place_type<qint64>, value)); }
    static SQLiteValue real(double value) { return SQLiteValue(Payload(std::in_place_type<double>, value)); }
    static SQLiteValue text(const QString& value) { return SQLiteValue(Payload(value)); }
    static SQLiteValue blob(const QByteArray& value) { return SQLiteValue(Payload(value)); }
    static SQLiteValue null() { return SQLiteValue(Payload(Null {})); }

    // The storage conventions: flags as 1 and 0, dates as whole seconds, absent values as NULL.
    static SQLiteValue flag(bool value) { return integer(value ? 1 : 0); }
    static SQLiteValue date(Timestamp value) { return integer(value.secsSinceEpoch()); }
    // An empty string that is present stays empty text; only an absent one becomes NULL.
    static SQLiteValue optionalText(const std::optional<QString>& value) { return value ? text(*value) : null(); }
    static SQLiteValue optionalInteger(const std::optional<qint64>& value) { return value ? integer(*value) : null(); }
    static SQLiteValue optionalDate(const std::optional<Timestamp>& value) { return value ? date(*value) : null(); }

    const Payload& payload() const { return value; }

    // The alternative counts as well as the number, so integer(1) and real(1.0) are not equal.
    bool operator==(const SQLiteValue&) const = default;

private:
    explicit SQLiteValue(Payload payload)
        : value(std::move(payload))
    {
    }

    Payload value;
};

} // namespace plenko
