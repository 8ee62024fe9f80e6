#pragma once

#include "storage/SQLiteConnection.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace plenko::test {

// Expects body to throw an exception of type E and hands it to check.
template <typename E, typename Body>
void expectThrows(Body&& body, const std::function<void(const E&)>& check = {})
{
    try {
        body();
        ADD_FAILURE() << "expected an exception";
    } catch (const E& error) {
        if (check)
            check(error);
    } catch (const std::exception& other) {
        ADD_FAILURE() << "unexpected exception: " << other.what();
    }
}

// A configured, migrated read-write connection on a new file.
std::shared_ptr<SQLiteConnection> openMigratedDatabase(const QString& path);

} // namespace plenko::test
