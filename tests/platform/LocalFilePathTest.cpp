/*
 * Checks the two conversions between file URLs and local paths against what QUrl does.
 * localFilePath() must give a path only if a URL made from that path leads back to it, and nothing
 * otherwise; localFileURL() must match QUrl::fromLocalFile, for odd paths too.
 */
#include "platform/LocalFilePath.h"

#include <gtest/gtest.h>

#include <optional>

namespace plenko {
namespace {

TEST(LocalFilePath, NamesThePathThatAFileURLMadeFromItGivesBack)
{
    // A case without a path is one that must be refused: another host, a relative path, another
    // scheme or none, an escaped byte that is not UTF-8 (%E9 alone), or a zero byte, at which C
    // functions would cut the path short.
    const struct {
        const char* url;
        std::optional<QString> path;
    } cases[] = {
        {"file:///home/ana/Work", QStringLiteral("/home/ana/Work")},
        {"file:///home/ana/Work/", QStringLiteral("/home/ana/Work/")},
        {"file://localhost/home/ana/Work", QStringLiteral("/home/ana/Work")},
        {"file://LocalHost/x", QStringLiteral("/x")},
        {"file:///", QStringLiteral("/")},
        {"file:///home/ana/caf%C3%A9%20%23%3F%25", QStringLiteral("/home/ana/caf\u00E9 #?%")},
        {"file:///home/%EF%BB%BFsecret", QStringLiteral("/home/\uFEFFsecret")},
        {"file:///tmp//a", QStringLiteral("/tmp//a")},
        // A path that starts with "//" comes back from Qt with its first name as a host.
        {"file:////tmp/a", std::nullopt},
        {"file:////var/tmp", std::nullopt},
        {"file:///%2Ftmp/a", std::nullopt},
        {"file://localhost//tmp/a", std::nullopt},
        {"file://server/export/folder", std::nullopt},
        {"file:relative/folder", std::nullopt},
        {"file:", std::nullopt},
        {"file:///home/ana/latin1-caf%E9", std::nullopt},
        {"file:///home/ana/cut%00/../../etc", std::nullopt},
        {"https://example.com/home/ana", std::nullopt},
        {"/home/ana/no-scheme", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const QUrl url(QString::fromUtf8(c.url));
        EXPECT_EQ(localFilePath(url), c.path);
        // Goes the other way for accepted paths: the path is made into a URL and must come back
        // unchanged, both from Qt and from localFilePath().
        if (c.path) {
            const QUrl plain = QUrl::fromLocalFile(*c.path);
            EXPECT_EQ(plain.toLocalFile(), *c.path);
            EXPECT_EQ(localFilePath(plain), c.path);
        }
    }
}

// The quicker way is the same URL, whatever a path holds: characters a URL escapes, "%", a leading "//", a
// byte-order mark, text in other scripts, a path that is not absolute.
TEST(LocalFilePath, TheFileURLOfAPathIsTheOneQtMakesOfIt)
{
    const QString paths[] = {
        QStringLiteral("/home/ana/Work"),
        QStringLiteral("/home/ana/Work/"),
        QStringLiteral("/"),
        QStringLiteral("/home/ana/caf\u00E9 #?[]@!$&'()*+,;=:"),
        QStringLiteral("/home/ana/50% off/%41%zz"),
        QStringLiteral("/home/\uFEFFsecret/\u200B"),
        QStringLiteral("/tmp//a/./../b"),
        QStringLiteral("//tmp/a"),
        QStringLiteral("//server/export"),
        QString::fromUtf8("/home/ana/\xE4\xB8\xAD\xF0\x9F\x98\x80/\t\n\\"),
        QStringLiteral("relative/folder"),
        QStringLiteral("C:/Users/ana"),
        QString(),
    };
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const QUrl expected = QUrl::fromLocalFile(path);
        const QUrl url = localFileURL(path);
        EXPECT_EQ(url, expected);
        // Compares the escaped text too, so that a difference in how characters are encoded shows
        // up directly.
        EXPECT_EQ(url.toString(QUrl::FullyEncoded), expected.toString(QUrl::FullyEncoded));
        EXPECT_EQ(url.toLocalFile(), expected.toLocalFile());
        // Matters for the null path, from which Qt makes an empty URL that is not a local file.
        EXPECT_EQ(url.isLocalFile(), expected.isLocalFile());
    }
}

} // namespace
} // namespace plenko
