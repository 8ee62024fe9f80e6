/*
 * Checks that describe() gives the text for the user and that describeForLog() gives the same
 * text, followed by the errno where the error carries one, even inside a wrapping error.
 */
#include "core/Error.h"
#include "platform/PlatformError.h"
#include "storage/BookmarkError.h"
#include "storage/SQLiteError.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace plenko {
namespace {

// The log gets the readable text and, where the error has one, its errno or path; the user's text is unchanged.
TEST(DescribeForLog, AddsTheTechnicalDetailToTheReadableText)
{
    struct Case {
        const char* name;
        // An exception_ptr lets unrelated exception types, including a standard one, share a
        // single table.
        std::exception_ptr error;
        QString shown;
        QString logged;
    };
    // The two texts differ only in the rows built from an errno: EACCES adds [errno 13], and
    // ENOENT adds [errno 2] even when wrapped in a BookmarkError. A PlatformError with code 0 adds
    // nothing, and SQLite's code 5 is not added a second time.
    const Case cases[] = {
        {"an errno", std::make_exception_ptr(PlatformError::fromErrno(EACCES)), QStringLiteral("Permission denied"),
            QStringLiteral("Permission denied [errno 13]")},
        {"a stand-in's own failure", std::make_exception_ptr(PlatformError(0, QStringLiteral("Not mounted."))),
            QStringLiteral("Not mounted."), QStringLiteral("Not mounted.")},
        {"a wrapped errno",
            std::make_exception_ptr(BookmarkError::couldNotCreate(
                QStringLiteral("/home/ana/Work"), std::make_exception_ptr(PlatformError::fromErrno(ENOENT)))),
            QStringLiteral("Could not bookmark /home/ana/Work: No such file or directory"),
            QStringLiteral("Could not bookmark /home/ana/Work: No such file or directory [errno 2]")},
        {"an SQLite code, already in the text",
            std::make_exception_ptr(SQLiteError(5, QStringLiteral("database is locked"), QStringLiteral("stepping x"))),
            QStringLiteral("SQLite error 5 (database is locked) while stepping x"),
            QStringLiteral("SQLite error 5 (database is locked) while stepping x")},
        {"a foreign exception", std::make_exception_ptr(std::runtime_error("boom")), QStringLiteral("boom"),
            QStringLiteral("boom")},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, as the loop's line number would be the same for
        // each.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe(c.error), c.shown);
        EXPECT_EQ(describeForLog(c.error), c.logged);
    }
}

} // namespace
} // namespace plenko
