#pragma once

#include "core/Error.h"
#include "storage/SQLiteConnection.h"
#include "storage/StorageLog.h"

namespace plenko {

// Runs body between "BEGIN IMMEDIATE" and "COMMIT". On a failure after BEGIN it rolls back, drops any
// error of the rollback itself (only the log has it) and passes the first error on; a failed BEGIN passes
// on as it is.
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
            qCWarning(storageLog).noquote() << "ROLLBACK failed:" << describeForLog(std::current_exception());
        }
        throw;
    }
}

} // namespace plenko
