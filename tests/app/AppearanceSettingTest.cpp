/*
 * Exercises the light, dark or system choice: how a stored text is read, how the choice reaches
 * the application's palette and when a change is announced. The tests share two kinds of state
 * with the setting, a preference file in a temporary folder and the palette of the whole process.
 * They compare the window colour with the one seen while the fixture was built, so the palette has
 * to be reset between tests. The last test needs neither and checks the conversion between choices
 * and texts.
 */
#include "app/AppearanceSetting.h"

#include "platform/JsonPreferenceSuite.h"
#include "support/TempDir.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace plenko {
namespace {

class AppearanceSettingTest : public ::testing::Test {
protected:
    // A default palette sets no role, so Qt goes back to the desktop's colours; otherwise a dark
    // palette left by one test would leak into the next.
    void SetUp() override { QGuiApplication::setPalette(QPalette()); }
    void TearDown() override { QGuiApplication::setPalette(QPalette()); }

    static QColor window() { return QGuiApplication::palette().color(QPalette::Window); }

    // Declared before defaults, whose initialiser takes a path from it.
    test::TempDir dir;
    std::shared_ptr<PreferenceSuite> defaults
        = std::make_shared<JsonPreferenceSuite>(dir.filePath(QStringLiteral("io.fennimark.Plenko.json")));
    // Read while the fixture is constructed, before SetUp runs, so it relies on the TearDown of
    // the previous test having restored the desktop's palette.
    const QColor desktopWindow = window();
};

TEST_F(AppearanceSettingTest, ReadsOnlyTheExactStoredTexts)
{
    struct Case {
        std::optional<PreferenceValue> stored;
        AppearancePreference expected;
    };
    const Case cases[] = {
        {std::nullopt, AppearancePreference::system},
        {QStringLiteral("system"), AppearancePreference::system},
        {QStringLiteral("light"), AppearancePreference::light},
        {QStringLiteral("dark"), AppearancePreference::dark},
        {QStringLiteral("Dark"), AppearancePreference::system},
        {QStringLiteral("LIGHT"), AppearancePreference::system},
        {QStringLiteral(" dark"), AppearancePreference::system},
        {QStringLiteral("sepia"), AppearancePreference::system},
        {true, AppearancePreference::system},
    };
    // The cases share one store, so the absent case has to remove the key that an earlier case may
    // have left. A new setting per case reads what was just stored.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? QVariant::fromStdVariant(*c.stored).toString().toStdString() : "(absent)");
        if (c.stored)
            defaults->setValue(AppearanceSetting::preferenceKey(), *c.stored);
        else
            defaults->removeValue(AppearanceSetting::preferenceKey());
        EXPECT_EQ(AppearanceSetting(defaults).preference(), c.expected);
    }
    EXPECT_EQ(AppearanceSetting(nullptr).preference(), AppearancePreference::system);
}

TEST_F(AppearanceSettingTest, AppliesTheStoredChoiceAtConstruction)
{
    AppearanceSetting system(defaults);
    EXPECT_EQ(window(), desktopWindow) << "nothing stored leaves the desktop's palette";
    EXPECT_FALSE(defaults->value(AppearanceSetting::preferenceKey())) << "reading stores nothing";

    defaults->setValue(AppearanceSetting::preferenceKey(), QStringLiteral("dark"));
    AppearanceSetting dark(defaults);
    EXPECT_EQ(window(), AppearanceSetting::darkPalette().color(QPalette::Window));
}

TEST_F(AppearanceSettingTest, EveryChoiceIsStoredAndAppliedButOnlyAChangeNotifies)
{
    AppearanceSetting setting(defaults);
    int changes = 0;
    QObject::connect(&setting, &AppearanceSetting::preferenceChanged, [&] { ++changes; });

    setting.setPreference(AppearancePreference::dark);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(defaults->textValue(AppearanceSetting::preferenceKey()), QStringLiteral("dark"));
    EXPECT_EQ(window(), AppearanceSetting::darkPalette().color(QPalette::Window));
    EXPECT_NE(AppearanceSetting::darkPalette().color(QPalette::Window), desktopWindow);

    // The same choice again: written and applied again, nobody told.
    defaults->removeValue(AppearanceSetting::preferenceKey());
    // With light put in place behind the setting's back, a dark window afterwards proves that the
    // repeated choice was applied again and not skipped as unchanged.
    QGuiApplication::setPalette(AppearanceSetting::lightPalette());
    setting.setPreference(AppearancePreference::dark);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(defaults->textValue(AppearanceSetting::preferenceKey()), QStringLiteral("dark"));
    EXPECT_EQ(window(), AppearanceSetting::darkPalette().color(QPalette::Window));

    setting.setPreference(AppearancePreference::light);
    EXPECT_EQ(window(), AppearanceSetting::lightPalette().color(QPalette::Window));
    EXPECT_EQ(AppearanceSetting(defaults).preference(), AppearancePreference::light) << "read back by a later launch";

    // System after dark gives the desktop's palette back.
    setting.setPreference(AppearancePreference::dark);
    setting.setPreference(AppearancePreference::system);
    // Dark, light, dark and system make four changes; the repeated dark did not count.
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(defaults->textValue(AppearanceSetting::preferenceKey()), QStringLiteral("system"));
    EXPECT_EQ(window(), desktopWindow);
    // A palette with explicitly set roles could show the same window colour, so the colour check
    // alone is not enough; a zero mask means no role is set.
    EXPECT_EQ(QGuiApplication::palette().resolveMask(), 0u) << "the desktop's palette, not a copy of it";
}

TEST(AppearancePreference, TextsAndOrder)
{
    EXPECT_EQ(AppearanceSetting::allPreferences,
        (std::array {AppearancePreference::system, AppearancePreference::light, AppearancePreference::dark}));
    for (AppearancePreference preference : AppearanceSetting::allPreferences)
        EXPECT_EQ(AppearanceSetting::fromRawValue(AppearanceSetting::rawValue(preference)), preference);
    EXPECT_EQ(AppearanceSetting::rawValue(AppearancePreference::dark), QStringLiteral("dark"));
    EXPECT_EQ(AppearanceSetting::fromRawValue(QString()), std::nullopt);
}

} // namespace
} // namespace plenko
