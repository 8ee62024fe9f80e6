/*
 * Works the settings window through its own switches, buttons and combo box, and checks what each
 * section shows, what it changes in the models and what it writes to the preferences. SetUp puts a
 * CountingSuite in the place of the fixture's defaults, so a test can tell a list being refilled
 * from a choice being stored. makeView() builds the window on the fixture's models and a fake file
 * manager platform. The file manager section exists only while there is a board, so a test that
 * needs it calls start() before asking for it.
 */
#include "app/widgets/SettingsView.h"

#include "app/widgets/AppearanceSection.h"
#include "app/widgets/ExtensionStatusRow.h"
#include "app/widgets/FinderSection.h"
#include "app/widgets/FocusSection.h"
#include "app/widgets/ServicesRow.h"
#include "app/widgets/SettingsSwitch.h"
#include "app_widgets/AppWindowsFixture.h"
#include "finder/FinderTagMirror.h"
#include "support/DatabaseFixture.h"
#include "support/FakeFinderIntegrationPlatform.h"
#include "time/FocusSettings.h"
#include "widgets/SymbolView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtCore/qtestsupport_core.h>
#include <QtTest/QTest>

namespace plenko {
namespace {

using namespace Qt::StringLiterals;

// The upper limit for the waits below. qWaitFor returns as soon as its condition holds, so the
// long limit costs time only when a test fails.
constexpr int eventTimeout = 10000; // milliseconds

// The standard suite, counting what is written to it.
class CountingSuite final : public PreferenceSuite {
public:
    // The wrapped suite keeps the values; this class adds nothing but the log of changed keys.
    explicit CountingSuite(std::shared_ptr<PreferenceSuite> inner)
        : inner(std::move(inner))
    {
    }
    // Reads go through without a log entry, so writes holds changes only.
    std::optional<PreferenceValue> value(const QString& key) const override { return inner->value(key); }
    void setValue(const QString& key, const PreferenceValue& value) override
    {
        // Logged whether or not the value differs from the stored one, so a needless write of the
        // same value shows up too.
        writes.append(key);
        inner->setValue(key, value);
    }
    void removeValue(const QString& key) override
    {
        // A removal counts as a write, so a section that cleared a key while filling its controls
        // would be noticed as well.
        writes.append(key);
        inner->removeValue(key);
    }

    // The keys in the order they were written, repeats included. A test that stores something as
    // preparation clears the list afterwards.
    QStringList writes;

private:
    std::shared_ptr<PreferenceSuite> inner;
};

class SettingsViewTest : public test::AppWindowsFixture {
protected:
    void SetUp() override
    {
        // Set before the base class runs its SetUp, so that what is built there from defaults
        // already writes through the counting suite.
        defaults = suite;
        AppWindowsFixture::SetUp();
    }

    void TearDown() override
    {
        // The view was built on the fixture's models, so it has to go before the base class takes
        // those down.
        view.reset();
        AppWindowsFixture::TearDown();
    }

    // The reference is good until the view is reset or makeView() is called again, which destroys
    // the earlier window. A test that replaces app does so first, since *app is read here.
    SettingsView& makeView()
    {
        view = std::make_unique<SettingsView>(*app, *appearance, finder.platform());
        return *view;
    }

    // The texts of the combo box's items.
    static QStringList items(const QComboBox& box)
    {
        QStringList texts;
        for (int i = 0; i < box.count(); ++i)
            texts.append(box.itemText(i));
        return texts;
    }

    // Counts every post of this name so far, those of the start-up included, so tests compare two
    // readings. The cast is unchecked: notifications has to hold a FakeNotificationCenter.
    int badgePosts() const
    {
        return static_cast<int>(std::static_pointer_cast<test::FakeNotificationCenter>(notifications)
                                    ->posts()
                                    .count(u"test.group.databaseDidChange"_s));
    }

    // Made while the fixture is constructed, thus before SetUp hands it on as defaults. dir
    // belongs to a base class and so already exists when this initialiser runs.
    std::shared_ptr<CountingSuite> suite = std::make_shared<CountingSuite>(
        std::make_shared<JsonPreferenceSuite>(dir.filePath(QStringLiteral("io.fennimark.Plenko.json"))));
    // Declared before view, so that it is destroyed after the window that was given its platform.
    test::FakeFinderIntegrationPlatform finder;
    std::unique_ptr<SettingsView> view;
};

TEST_F(SettingsViewTest, BeforeStartUpThePlaceholderStandsInForTheFileManagerSectionUntilTheBoardExists)
{
    // No start() has run, so there is no board yet and the placeholder has to stand in.
    SettingsView& settings = makeView();
    EXPECT_EQ(settings.width(), 480);
    EXPECT_EQ(settings.minimumHeight(), settings.maximumHeight()) << "fixed height";
    EXPECT_EQ(settings.appearanceSection()->title(), u"Appearance"_s);
    EXPECT_EQ(settings.focusSection()->title(), u"Focus"_s);
    ASSERT_TRUE(settings.placeholder());
    EXPECT_FALSE(settings.finderSection());
    const auto* waiting = settings.placeholder()->findChild<QLabel*>(u"placeholderText"_s);
    ASSERT_TRUE(waiting);
    EXPECT_EQ(waiting->text(), u"Plenko is still starting up."_s);
    EXPECT_TRUE(settings.placeholder()->title().isEmpty()) << "a plain row without a header";

    // The two sections that need no board work before start-up.
    settings.focusSection()->cardNameSwitch()->checkBox()->click();
    EXPECT_FALSE(app->focus()->showsCardNameInFocusPanel());

    // Taken while the small placeholder is shown, to prove afterwards that the fixed height was
    // worked out again for the larger section.
    const int before = settings.height();
    start();
    ASSERT_TRUE(settings.finderSection()) << "by itself, with the window open";
    EXPECT_FALSE(settings.placeholder());
    EXPECT_EQ(settings.finderSection()->title(), u"File Manager"_s);
    // The window takes its new height while posted events are handled, so they are delivered here
    // before it is measured.
    QCoreApplication::sendPostedEvents();
    EXPECT_GT(settings.height(), before);
    EXPECT_EQ(settings.minimumHeight(), settings.maximumHeight());

    // A failed retry empties it again.
    fakes.environment->values.clear();
    // The emptied environment makes this start-up fail. Awaiting it means the failure is complete
    // before the sections are checked.
    test::await(app->retry());
    EXPECT_FALSE(settings.finderSection());
    EXPECT_TRUE(settings.placeholder());
}

TEST_F(SettingsViewTest, ATargetThatIsNoPresetIsListedInOrderAndSelectedAndRefillingWritesNothing)
{
    // Stored before the AppModel is made again, so that the new model starts with this target.
    suite->setValue(FocusSettings::targetSecondsKey(), qint64(4000));
    app = std::make_unique<AppModel>(platform());
    // Drops the entry made by the preparation above, so that what is left in the log comes from
    // the view.
    suite->writes.clear();

    QComboBox& lengths = *makeView().focusSection()->sessionLength();
    // 4000 seconds are 1 h 6 min 40 s. The label leaves the seconds out, and the item goes between
    // 1h (3600) and 1h 30m (5400), not at the end.
    EXPECT_EQ(items(lengths),
        (QStringList {u"15m"_s, u"25m"_s, u"30m"_s, u"45m"_s, u"50m"_s, u"1h"_s, u"1h 6m"_s, u"1h 30m"_s}));
    EXPECT_EQ(lengths.currentText(), u"1h 6m"_s);
    EXPECT_EQ(suite->writes, QStringList()) << "showing the list chose nothing";

    // Choosing 45m stores 2700 seconds, and the list is then refilled because 4000 is no longer
    // the target. The refill moves the current index too, and that must not count as a second
    // choice: exactly one write is expected.
    lengths.setCurrentIndex(lengths.findText(u"45m"_s));
    EXPECT_EQ(app->focus()->targetSeconds(), 2700);
    EXPECT_EQ(suite->writes, QStringList {FocusSettings::targetSecondsKey()}) << "refilled without writing again";
    EXPECT_EQ(items(lengths).size(), 7) << "4000 is no longer a choice";
    EXPECT_EQ(lengths.currentText(), u"45m"_s);

    // 75 seconds is no preset either, so it gets an item of its own, labelled in whole minutes: 1m
    // for 1 min 15 s.
    app->focus()->setTargetSeconds(75);
    EXPECT_EQ(lengths.currentText(), u"1m"_s) << "a change from elsewhere is shown";
}

TEST_F(SettingsViewTest, ChoosingAThemeAppliesItAtOnce)
{
    AppearanceSection& section = *makeView().appearanceSection();
    QStringList labels;
    for (const AppearancePreference preference : AppearanceSetting::allPreferences)
        labels.append(section.button(preference)->text());
    EXPECT_EQ(labels, (QStringList {u"System"_s, u"Light"_s, u"Dark"_s}));
    // No preference was stored by this test, and the section then shows system as the choice.
    EXPECT_TRUE(section.button(AppearancePreference::system)->isChecked());

    section.button(AppearancePreference::dark)->click();
    EXPECT_EQ(appearance->preference(), AppearancePreference::dark);
    // Compared with the palette of the whole application, since the choice has to reach every
    // window and not just this one.
    EXPECT_EQ(
        QApplication::palette().color(QPalette::Window), AppearanceSetting::darkPalette().color(QPalette::Window));
    EXPECT_EQ(suite->textValue(AppearanceSetting::preferenceKey()), u"dark"_s);

    // Goes past the section and changes the setting itself; the buttons have to follow its change,
    // not only their own clicks.
    appearance->setPreference(AppearancePreference::light);
    EXPECT_TRUE(section.button(AppearancePreference::light)->isChecked()) << "a change from elsewhere is shown";
    EXPECT_FALSE(section.button(AppearancePreference::dark)->isChecked());
}

TEST_F(SettingsViewTest, TheTagSwitchShowsTheMirrorAndWaitsForItsPassAlsoWhenTheWindowGoes)
{
    start();
    const Card card = addCard(*app, u"Thesis"_s);
    // Fetched after start(), because finderSection() is null until the board exists.
    FinderSection& section = *makeView().finderSection();
    QCheckBox& tags = *section.tagSwitch()->checkBox();
    EXPECT_EQ(tags.text(), u"Show card status as a folder tag"_s);
    EXPECT_FALSE(tags.isChecked());
    // isHidden() tells the row's own state. isVisible() would also be false just because the
    // window has not been shown.
    EXPECT_TRUE(section.updatingRow()->isHidden());

    tags.click();
    // Checked directly after the click, before any event is handled: the section goes into its
    // working state at once, and the disabled switch keeps a second change from starting while the
    // pass runs.
    EXPECT_TRUE(section.isWorking());
    EXPECT_FALSE(tags.isEnabled());
    EXPECT_FALSE(section.updatingRow()->isHidden());
    EXPECT_TRUE(section.updatingRow()->findChild<QLabel*>()->text() == u"Updating tags…"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !section.isWorking(); }, eventTimeout));
    EXPECT_TRUE(tags.isChecked());
    EXPECT_TRUE(tags.isEnabled());
    EXPECT_TRUE(section.updatingRow()->isHidden());
    EXPECT_TRUE(attributes->value(card.displayPath, "user.xdg.tags")) << "the folder was tagged";

    // The switch shows the mirror, whoever changed it.
    test::await(app->board()->setMirrorStatusToFinderTags(false));
    EXPECT_FALSE(tags.isChecked());
    test::await(app->board()->setMirrorStatusToFinderTags(true));
    EXPECT_TRUE(tags.isChecked());

    // Turned off, and the window goes before the pass ends: the pass still runs to its end.
    tags.click();
    // Makes sure a pass is really under way; if it had already ended, destroying the window would
    // prove nothing.
    ASSERT_TRUE(section.isWorking());
    // Destroys the section and its switch in the middle of the pass. The references section and
    // tags are dead from here on, so the rest asks the board's mirror.
    view.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app->board()->tagMirror().isEnabled(); }, eventTimeout));
    test::await(app->board()->reload());
}

TEST_F(SettingsViewTest, AFailedTagShowsTheMirrorsErrorSelectable)
{
    start();
    const Card card = addCard(*app, u"Thesis"_s);
    // Arranged before the switch is turned on, so that the first pass already meets the refusal
    // for this card's folder.
    attributes->failWrites(card.displayPath, ExtendedAttributeError::Kind::permissionDenied);
    FinderSection& section = *makeView().finderSection();
    EXPECT_TRUE(section.errorRow()->isHidden());

    section.tagSwitch()->checkBox()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !section.isWorking(); }, eventTimeout));
    // Read after the pass has ended. The label has to show the mirror's own words, so the expected
    // text comes from the mirror and is not spelled out here.
    const std::optional<QString> error = app->board()->tagMirror().lastError();
    ASSERT_TRUE(error);
    EXPECT_FALSE(section.errorRow()->isHidden());
    EXPECT_EQ(section.errorLabel()->text(), *error);
    // As plain text, an error holding characters such as < or & is shown literally and not read as
    // markup.
    EXPECT_EQ(section.errorLabel()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(section.errorLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_EQ(section.errorRow()->findChild<SymbolView*>()->symbol(), u"exclamationmark.triangle"_s);
}

TEST_F(SettingsViewTest, EachBadgeChangePostsTheChangeNotification)
{
    start();
    FinderSection& section = *makeView().finderSection();
    QCheckBox& badges = *section.badgeSwitch()->checkBox();
    EXPECT_EQ(badges.text(), u"Badge tracked folders in the file manager"_s);
    EXPECT_TRUE(badges.isChecked());
    // Start-up and other work may have posted already, so only the difference counts.
    const int before = badgePosts();
    badges.click();
    EXPECT_FALSE(app->board()->tagMirror().showsBadgesInFinder());
    badges.click();
    EXPECT_TRUE(app->board()->tagMirror().showsBadgesInFinder());
    // One click off and one on, and each has to post for itself: two more than before, not one for
    // the pair.
    EXPECT_EQ(badgePosts(), before + 2);
}

TEST_F(SettingsViewTest, TheBadgeServiceRowFollowsTheServiceAndTurnsItOn)
{
    start();
    FinderSection& section = *makeView().finderSection();
    ExtensionStatusRow& row = *section.extensionRow();
    EXPECT_EQ(row.status(), u"Badge service is off — badges will not appear"_s);
    EXPECT_EQ(row.button()->text(), u"Turn On…"_s);
    EXPECT_EQ(row.findChildren<SymbolView*>().size(), 2);

    row.button()->click();
    EXPECT_EQ(finder.badgeService->enables, 1);
    EXPECT_EQ(row.status(), u"Badge service is on"_s);
    EXPECT_EQ(row.button()->text(), u"Manage…"_s);
    // Shown as written: the command is for the user to copy, and is never run.
    EXPECT_EQ(row.caption(),
        u"If badges still do not appear, run `nautilus -q` in a terminal — the file manager caches which extensions "
        u"it has loaded."_s);
    // The same button now does something else: with the service on it opens the desktop's
    // autostart settings instead of enabling the service again.
    row.button()->click();
    EXPECT_EQ(finder.desktopSettings->autostartFolders.size(), 1);

    // Switched off in the desktop's settings: seen when Plenko becomes active again.
    finder.badgeService->enabled = false;
    // The row does not watch the service. It still shows the old state until the application
    // becomes active.
    EXPECT_EQ(row.button()->text(), u"Manage…"_s);
    // Emitted by hand in place of a real activation, so the test does not depend on a window
    // system moving the focus.
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(row.button()->text(), u"Turn On…"_s);

    section.servicesRow()->keyboardShortcutsButton()->click();
    EXPECT_EQ(finder.desktopSettings->keyboardShortcuts, 1);
}

TEST_F(SettingsViewTest, CaptionsAreShownAsWritten)
{
    start();
    // Made after start(), so that the captions of the file manager section are among the labels
    // searched.
    SettingsView& settings = makeView();
    QStringList texts;
    for (const QLabel* label : settings.findChildren<QLabel*>()) {
        // Holds for every label in the window, so also for one added later. QLabel's default is to
        // guess the format, which would turn text that looks like markup into rich text.
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        texts.append(label->text());
    }
    const QString tagCaption
        = u"Writes a tag like “Plenko: Waiting” to each tracked folder. This is the only change Plenko makes to "
          u"your files. Turning it off removes the tags it added and leaves your own untouched."_s;
    EXPECT_TRUE(texts.contains(tagCaption));
    EXPECT_TRUE(texts.contains(u"Add to Plenko Board"_s));
    EXPECT_TRUE(texts.contains(
        u"The focus panel floats above other apps, including over a full-screen presentation, so what it says is "
        u"visible in a screen share or a recording. Its window title is always just “Focus”; this switches off the "
        u"card name inside it too."_s));
}

} // namespace
} // namespace plenko
