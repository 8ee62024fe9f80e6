#pragma once

#include "storage/SQLiteConnection.h"

namespace plenko {

// Runs body between "BEGIN IMMEDIATE" and "COMMIT". On a failure after BEGIN it rolls back, drops any
// error of the rollback itself and passes the first error on; a failed BEGIN passes on as it is.
template <typename Body>
auto inTransaction(SQLiteConnection& connection, Body&& body) -> decltype(body())
{
    connection.execute(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        if constexpr (std::is_void_v<decltype(body())>) {
            body();
            connection.execute(QStringLiteral("COMMIT"));
        } else {
            auto result = body();
            connection.execute(QStringLiteral("COMMIT"));
            return result;
        }
    } catch (...) {
        try {
            connection.execute(QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
        throw;
    }
}

} // namespace plenko
