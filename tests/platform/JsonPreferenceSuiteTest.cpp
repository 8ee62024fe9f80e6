#include "platform/JsonPreferenceSuite.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace plenko;

namespace {

TEST(JsonPreferenceSuite, KeepsEveryTypeApart)
{
    test::TempDir dir;
    const JsonPreferenceSuiteProvider provider(dir.path());
    auto suite = provider.open(QStringLiteral("io.fennimark.Plenko"));
    ASSERT_TRUE(suite);
    suite->setValue(QStringLiteral("flag"), true);
    suite->setValue(QStringLiteral("count"), qint64(9007199254740993));
    suite->setValue(QStringLiteral("ratio"), 0.25);
    suite->setValue(QStringLiteral("name"), QStringLiteral("dark"));

    auto reopened = provider.open(QStringLiteral("io.fennimark.Plenko"));
    EXPECT_EQ(reopened->boolValue(QStringLiteral("flag")), true);
    EXPECT_EQ(reopened->integerValue(QStringLiteral("count")), qint64(9007199254740993));
    EXPECT_EQ(reopened->realValue(QStringLiteral("ratio")), 0.25);
    EXPECT_EQ(reopened->textValue(QStringLiteral("name")), QStringLiteral("dark"));
    // A value of another type reads as absent through the typed accessors.
    EXPECT_EQ(reopened->integerValue(QStringLiteral("flag")), std::nullopt);
    EXPECT_EQ(reopened->boolValue(QStringLiteral("count")), std::nullopt);
    EXPECT_EQ(reopened->realValue(QStringLiteral("count")), std::nullopt);
    EXPECT_EQ(reopened->value(QStringLiteral("missing")), std::nullopt);

    reopened->removeValue(QStringLiteral("flag"));
    EXPECT_EQ(suite->value(QStringLiteral("flag")), std::nullopt) << "the first reader sees the other's change";
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("io.fennimark.Plenko.json"))));
}

TEST(JsonPreferenceSuite, SeesChangesOfAnotherWriterAndSurvivesACorruptFile)
{
    test::TempDir dir;
    JsonPreferenceSuite reader(dir.filePath(QStringLiteral("s.json")));
    JsonPreferenceSuite writer(dir.filePath(QStringLiteral("s.json")));
    EXPECT_EQ(reader.value(QStringLiteral("k")), std::nullopt);
    for (qint64 i = 0; i < 5; ++i) {
        writer.setValue(QStringLiteral("k"), i);
        EXPECT_EQ(reader.integerValue(QStringLiteral("k")), i);
    }
    writer.setValue(QStringLiteral("other"), true);
    EXPECT_EQ(reader.integerValue(QStringLiteral("k")), 4) << "a write keeps the other keys";

    dir.writeFile(QStringLiteral("s.json"), "{ not json");
    EXPECT_EQ(reader.value(QStringLiteral("k")), std::nullopt);
    writer.setValue(QStringLiteral("k"), qint64(1));
    EXPECT_EQ(reader.integerValue(QStringLiteral("k")), 1);
}

TEST(JsonPreferenceSuite, RefusesNamesThatAreNotOneFileName)
{
    test::TempDir dir;
    const JsonPreferenceSuiteProvider provider(dir.path());
    for (const QString& name : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("../x"),
             QStringLiteral("a/b"), QStringLiteral("a\nb")})
        EXPECT_FALSE(provider.open(name)) << name.toStdString();
    EXPECT_FALSE(JsonPreferenceSuiteProvider(QString()).open(QStringLiteral("fine")));
}

} // namespace
