/*
 * Compares the text of each kind of folder tag error, word for word, with what a user would read.
 */
#include "finder/FinderTagError.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

#include <vector>

using namespace plenko;

TEST(FinderTagErrorTest, DescribesEveryCase)
{
    struct Case {
        FinderTagError error;
        QString description;
    };
    // A control character without a short escape appears as its code in braces, while letters such
    // as ü stay as they are. The URL case shows the path alone, with %20 decoded to a blank. The
    // two system errors join the call's name, the C library's text and the number; 13 and 95 are
    // Linux values.
    const std::vector<Case> cases = {
        {FinderTagError::tagContainsNewline(QStringLiteral("Plenko: Done\nred")),
            QStringLiteral("a folder tag may not contain a newline: \"Plenko: Done\\nred\"")},
        // The quoted form stays unambiguous: quotation marks, backslashes and other controls are escaped.
        {FinderTagError::tagContainsNewline(QStringLiteral("say \"hi\"\\\t\r\n\x01")),
            QStringLiteral("a folder tag may not contain a newline: \"say \\\"hi\\\"\\\\\\t\\r\\n\\u{1}\"")},
        {FinderTagError::tagContainsNewline(QStringLiteral("Grün\n")),
            QStringLiteral("a folder tag may not contain a newline: \"Grün\\n\"")},
        {FinderTagError::pathUnrepresentable(QUrl(QStringLiteral("https://example.com/Work%20Folder"))),
            QStringLiteral("could not form a filesystem path for /Work Folder")},
        {FinderTagError::writeFailed(13), QStringLiteral("setxattr failed: Permission denied (errno 13)")},
        {FinderTagError::readFailed(95), QStringLiteral("getxattr failed: Operation not supported (errno 95)")},
        {FinderTagError::tagsUnreadable(),
            QStringLiteral("the folder tags could not be read, so they were left alone rather than overwritten")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.error.description(), c.description);
}
