/*
 * Pins down parentPath() as a plain string function of a path and a home prefix: two tests pass
 * the prefix by hand, so their results do not depend on who runs them. The last ties
 * homeFolderPrefix() to the real home folder and feeds it back into parentPath().
 */
#include "board/widgets/ParentPath.h"

#include "support/Printers.h"

#include <QDir>

#include <gtest/gtest.h>

namespace plenko {
namespace {

TEST(ParentPath, StripsTheHomeFolderAndKeepsTheFoldersAbove)
{
    const QString home = QStringLiteral("/home/me/");
    struct Row {
        const char* displayPath;
        const char* parent;
    };
    // In the second row the prefix "/home/me/" comes off, leaving Work/Clients/Site, and dropping
    // the last piece gives Work/Clients.
    const Row rows[] = {
        {"/home/me/Work/Site", "Work"},
        {"/home/me/Work/Clients/Site", "Work/Clients"},
        {"/home/me/Site", "Site"},
        {"/media/disk/Site", "media/disk"},
        {"/Site", "/Site"}, // one piece: the path as it stands
        {"/home/me", "home"}, // no trailing "/", so no prefix match
        {"/home/meg/Work/Site", "home/meg/Work"}, // the trailing "/" keeps a neighbouring name whole
        {"/home/me/Work//Clients/Site/", "Work/Clients"}, // empty pieces dropped
        {"/home/me/Site/", "Site/"},
        {"/home/me/", ""},
        {"/Home/me/Work/Site", "Home/me/Work"}, // letter case counts
        {"", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(parentPath(QString::fromUtf8(row.displayPath), home), QString::fromUtf8(row.parent))
            << row.displayPath;
}

TEST(ParentPath, WithoutAHomeNothingIsStripped)
{
    // With an empty prefix, home and me are pieces like the others, and just Site is dropped.
    EXPECT_EQ(parentPath(QStringLiteral("/home/me/Work/Site"), QString()), QStringLiteral("home/me/Work"));
    EXPECT_EQ(parentPath(QStringLiteral("/Site"), QString()), QStringLiteral("/Site"));
}

TEST(ParentPath, HomeFolderPrefixIsTheUsersHomeEndingInASlash)
{
    EXPECT_EQ(homeFolderPrefix(), QDir::homePath() + u'/');
    EXPECT_EQ(parentPath(homeFolderPrefix() + QStringLiteral("Work/Site"), homeFolderPrefix()), QStringLiteral("Work"));
}

} // namespace
} // namespace plenko
