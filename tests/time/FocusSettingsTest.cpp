/*
 * Checks how FocusSettings loads the focus target and the card name switch from a preference
 * suite, limits and stores new values, and announces changes. Each test works on a JSON suite in
 * its own temporary directory. Values are read at construction, so the tests build a new
 * FocusSettings on a newly opened suite whenever they want to see what was stored.
 */
#include "time/FocusSettings.h"
#include "platform/JsonPreferenceSuite.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace plenko;

namespace {

class FocusSettingsTest : public ::testing::Test {
protected:
    // Goes through a new provider on the same directory each time, so a value seen by a second
    // suite has passed through the storage they share.
    std::shared_ptr<PreferenceSuite> openSuite() const
    {
        return JsonPreferenceSuiteProvider(dir.path()).open(QStringLiteral("io.fennimark.Plenko"));
    }

    // Has to stay above suite: members are initialised in the order of declaration, and
    // openSuite() already needs the path.
    test::TempDir dir;
    std::shared_ptr<PreferenceSuite> suite = openSuite();
};

TEST_F(FocusSettingsTest, NothingStoredGivesTheDefaultsAndThePresets)
{
    const FocusSettings settings(suite);
    EXPECT_EQ(settings.targetSeconds(), 1500);
    EXPECT_TRUE(settings.showsCardNameInFocusPanel());
    EXPECT_EQ(settings.targetChoices(), (QList<qint64> {900, 1500, 1800, 2700, 3000, 3600, 5400}));
    EXPECT_EQ(suite->value(FocusSettings::targetSecondsKey()), std::nullopt) << "reading writes nothing";
}

TEST_F(FocusSettingsTest, ReadsTheStoredTargetClampedAndIgnoresOtherTypes)
{
    // Integers are limited to 60 through 14400, so 30 and -5 give 60 and 20000 gives 14400. Text,
    // booleans and floating-point numbers are not converted, so even 1800.0 falls back to the
    // default of 1500.
    const struct {
        PreferenceValue stored;
        qint64 expected;
    } cases[] = {
        {qint64(2000), 2000},
        {qint64(30), 60},
        {qint64(20000), 14400},
        {qint64(-5), 60},
        {QStringLiteral("1800"), 1500},
        {true, 1500},
        {1800.0, 1500},
    };
    for (const auto& c : cases) {
        suite->setValue(QStringLiteral("focusTargetSeconds"), c.stored);
        EXPECT_EQ(FocusSettings(openSuite()).targetSeconds(), c.expected) << c.stored.index();
    }
}

TEST_F(FocusSettingsTest, ReadsTheStoredSwitchOnlyWhenItIsABoolean)
{
    // Neither "no" nor the integer 0 counts as false; both leave the default of true.
    const struct {
        PreferenceValue stored;
        bool expected;
    } cases[] = {
        {false, false},
        {true, true},
        {QStringLiteral("no"), true},
        {qint64(0), true},
    };
    for (const auto& c : cases) {
        suite->setValue(QStringLiteral("showsCardNameInFocusPanel"), c.stored);
        EXPECT_EQ(FocusSettings(openSuite()).showsCardNameInFocusPanel(), c.expected) << c.stored.index();
    }
}

TEST_F(FocusSettingsTest, SettingTheTargetClampsStoresAndNotifiesOnlyOnAChange)
{
    FocusSettings settings(suite);
    int notified = 0;
    QObject::connect(&settings, &FocusSettings::targetSecondsChanged, [&] { ++notified; });

    // Zero is raised to 60, which differs from the default of 1500 and is therefore announced.
    settings.setTargetSeconds(0);
    EXPECT_EQ(settings.targetSeconds(), 60);
    EXPECT_EQ(suite->integerValue(QStringLiteral("focusTargetSeconds")), 60);
    EXPECT_EQ(notified, 1);

    settings.setTargetSeconds(20000);
    EXPECT_EQ(settings.targetSeconds(), 14400);
    EXPECT_EQ(suite->integerValue(QStringLiteral("focusTargetSeconds")), 14400);
    EXPECT_EQ(notified, 2);

    // The same value again is stored again but announces nothing.
    suite->removeValue(QStringLiteral("focusTargetSeconds"));
    // 99999 is cut to 14400, the value already held, so no signal follows. As the key was just
    // removed, finding it again proves that the setter wrote it.
    settings.setTargetSeconds(99999);
    EXPECT_EQ(suite->integerValue(QStringLiteral("focusTargetSeconds")), 14400);
    EXPECT_EQ(notified, 2);

    EXPECT_EQ(FocusSettings(openSuite()).targetSeconds(), 14400) << "a later launch reads it back";
}

TEST_F(FocusSettingsTest, SettingTheSwitchStoresABooleanAndNotifiesOnlyOnAChange)
{
    FocusSettings settings(suite);
    int notified = 0;
    QObject::connect(&settings, &FocusSettings::showsCardNameInFocusPanelChanged, [&] { ++notified; });

    // True is already the default, so there is no change to announce.
    settings.setShowsCardNameInFocusPanel(true);
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(suite->boolValue(QStringLiteral("showsCardNameInFocusPanel")), true) << "stored although unchanged";

    settings.setShowsCardNameInFocusPanel(false);
    EXPECT_FALSE(settings.showsCardNameInFocusPanel());
    EXPECT_EQ(suite->boolValue(QStringLiteral("showsCardNameInFocusPanel")), false);
    EXPECT_EQ(notified, 1);
    EXPECT_FALSE(FocusSettings(openSuite()).showsCardNameInFocusPanel());
}

TEST_F(FocusSettingsTest, ChoicesHoldTheCurrentTargetInOrderAndNeverTwice)
{
    // A target that is no preset is sorted in among the presets: 2000 lands between 1800 and 2700,
    // 60 comes first and 14400 last. 2700 is a preset itself and must not appear twice.
    const struct {
        qint64 target;
        QList<qint64> expected;
    } cases[] = {
        {2000, {900, 1500, 1800, 2000, 2700, 3000, 3600, 5400}},
        {60, {60, 900, 1500, 1800, 2700, 3000, 3600, 5400}},
        {14400, {900, 1500, 1800, 2700, 3000, 3600, 5400, 14400}},
        {2700, {900, 1500, 1800, 2700, 3000, 3600, 5400}},
    };
    // One object serves all cases, so an earlier extra choice must vanish: 2000 may not linger
    // once the target is 60.
    FocusSettings settings(suite);
    for (const auto& c : cases) {
        settings.setTargetSeconds(c.target);
        EXPECT_EQ(settings.targetChoices(), c.expected) << c.target;
    }
}

TEST_F(FocusSettingsTest, ValuesAreReadOnlyOnceAtCreation)
{
    FocusSettings settings(suite);
    // Writes through another suite after the settings were built; the target they hold must not
    // follow.
    openSuite()->setValue(QStringLiteral("focusTargetSeconds"), qint64(3600));
    EXPECT_EQ(settings.targetSeconds(), 1500);
}

} // namespace
