/*
 * Tests the diagnostics window at two levels. The row tests build a report view directly, from a
 * made-up report or from one the model loaded, and look rows up by label. The window tests show
 * the whole view and follow its page from loading to report or failure. The model's state feeds
 * both, while the observer rows are read from the live model, so they can change under an
 * unchanged report.
 */
#include "app/widgets/DiagnosticsView.h"

#include "app/DiagnosticsModel.h"
#include "app/widgets/DiagnosticRow.h"
#include "app/widgets/DiagnosticsReportView.h"
#include "app/widgets/FormSection.h"
#include "core/Error.h"
#include "platform/FileNotificationCenter.h"
#include "platform/LocalizedDateFormat.h"
#include "support/ServicesFixture.h"
#include "widgets/ContentUnavailableView.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimeZone>
#include <QtCore/qtestsupport_core.h>

#include <gtest/gtest.h>

#include <functional>

namespace plenko {
namespace {

using namespace Qt::StringLiterals;
using Signal = DiagnosticRow::Signal;

// An upper limit for the waits, which end as soon as their condition holds; only a failing wait
// takes the full ten seconds.
constexpr int eventTimeout = 10000; // milliseconds

class DiagnosticsViewTest : public test::ServicesFixture {
protected:
    void SetUp() override
    {
        ServicesFixture::SetUp();
        // The expected texts, such as "4 kB" and the time of the last notification, depend on the
        // default locale, so it is fixed before a view is made.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    std::unique_ptr<DiagnosticsModel> makeModel(PlenkoServices bundle)
    {
        // The clock reads clockNow through the fixture at each call, so a test can compute the
        // expected time from the same field. The model must not outlive the fixture.
        return std::make_unique<DiagnosticsModel>(std::move(bundle), [this] { return clockNow; });
    }
    std::unique_ptr<DiagnosticsModel> makeModel() { return makeModel(services()); }

    // A healthy report of the fixture's database.
    DiagnosticsReport healthyReport() const
    {
        // The starting point of the row cases: each one changes a single aspect, so a row that
        // differs from the healthy state is due to that change.
        DiagnosticsReport report;
        report.container = services().container;
        report.migration = MigrationOutcome {0, 8, {u"v1_initial"_s, u"v8_sessions"_s}};
        // Filled by position, so the order must follow the struct. The two eights are the schema
        // version and the version it is compared with; setting the first to 7 gives "7 of 8".
        report.database = DatabaseDiagnostics {
            u"/data/Plenko.sqlite"_s, true, 4096, u"wal"_s, true, 8, 8, {u"cards"_s, u"tags"_s}, u"3.40.1"_s};
        report.notificationName = u"test.group.databaseDidChange"_s;
        return report;
    }

    QDateTime clockNow = QDateTime::fromMSecsSinceEpoch(1'800'000'000'123, Qt::UTC);
};

// One row expectation: change is applied to a healthy report, label finds the row, and the rest is
// compared with it. A detail of nullopt means the row must have none, not that it goes unchecked.
struct RowCase {
    const char* name;
    std::function<void(DiagnosticsReport&)> change;
    QString label;
    QString value;
    Signal signal;
    std::optional<QString> detail;
};

TEST_F(DiagnosticsViewTest, EachFactIsOneRowWithItsSignalAndDetail)
{
    const auto model = makeModel();
    const RowCase cases[] = {
        {"capital WAL", [](DiagnosticsReport& r) { r.database.journalMode = u"WAL"_s; }, u"Journal mode"_s, u"WAL"_s,
            Signal::ok, std::nullopt},
        {"journal delete", [](DiagnosticsReport& r) { r.database.journalMode = u"delete"_s; }, u"Journal mode"_s,
            u"delete"_s, Signal::problem, u"A second process cannot read concurrently without WAL."_s},
        {"entitlement", [](DiagnosticsReport&) {}, u"Resolved via"_s, u"entitlement"_s, Signal::ok,
            u"Resolved through the App Group identifier built into Plenko or taken from PLENKO_APP_GROUP, in the data "
            u"folder both processes reach."_s},
        {"fallback route",
            [](DiagnosticsReport& r) { r.container.route = AppGroupContainer::Route::homeDirectoryFallback; },
            u"Resolved via"_s, u"homeDirectoryFallback"_s, Signal::problem,
            u"No data folder is known for this user; this path was constructed by hand. The badge service may not be "
            u"able to reach it."_s},
        {"schema behind", [](DiagnosticsReport& r) { r.database.schemaVersion = 7; }, u"Schema version"_s, u"7 of 8"_s,
            Signal::warning, std::nullopt},
        {"schema ahead", [](DiagnosticsReport& r) { r.database.schemaVersion = 9; }, u"Schema version"_s, u"9 of 8"_s,
            Signal::warning, std::nullopt},
        {"no file", [](DiagnosticsReport& r) { r.database.fileExists = false; }, u"Exists"_s, u"no"_s, Signal::problem,
            std::nullopt},
        {"foreign keys off", [](DiagnosticsReport& r) { r.database.foreignKeysEnabled = false; }, u"Foreign keys"_s,
            u"off"_s, Signal::problem, u"Every ON DELETE CASCADE in the schema is inert."_s},
        {"bytes", [](DiagnosticsReport&) {}, u"On disk"_s, u"4 kB"_s, Signal::neutral,
            u"Includes the -wal and -shm sidecars."_s},
        {"no tables", [](DiagnosticsReport& r) { r.database.tables.clear(); }, u"Found"_s, u"none"_s, Signal::problem,
            std::nullopt},
        {"already current",
            [](DiagnosticsReport& r) {
                // Equal versions and no applied names give the "already at version 8" text and no
                // detail.
                r.migration = MigrationOutcome {8, 8, {}};
            },
            u"Applied now"_s, u"none — already at version 8"_s, Signal::ok, std::nullopt},
        {"migrated",
            [](DiagnosticsReport& r) {
                // The names are joined as given, and the detail takes its range from the two
                // versions, not from the names: "Version 3 → 8." although only three are listed.
                r.migration = MigrationOutcome {3, 8, {u"v4"_s, u"v5"_s, u"v8"_s}};
            },
            u"Applied now"_s, u"v4, v5, v8"_s, Signal::ok, u"Version 3 → 8."_s},
        {"refused notification folder",
            [](DiagnosticsReport& r) {
                // The problem text becomes the detail, while the value is the fixed word
                // "refused". Without a problem this row is absent.
                r.notificationProblem = u"The notification folder /x is refused: it is a file."_s;
            },
            u"Folder"_s, u"refused"_s, Signal::problem, u"The notification folder /x is refused: it is a file."_s},
        {"channel", [](DiagnosticsReport&) {}, u"Channel"_s, u"test.group.databaseDidChange"_s, Signal::neutral,
            u"Prefixed with the App Group, in a folder both processes reach."_s},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh report per case keeps one case's change out of the next.
        DiagnosticsReport report = healthyReport();
        c.change(report);
        const DiagnosticsReportView view(report, *model);
        const DiagnosticRow* row = view.row(c.label);
        // A missing row ends the whole test, since the pointer is used below; a wrong value is
        // recorded and the loop goes on.
        ASSERT_TRUE(row);
        EXPECT_EQ(row->value(), c.value);
        EXPECT_EQ(row->signal(), c.signal);
        EXPECT_EQ(row->detail(), c.detail);
    }
}

TEST_F(DiagnosticsViewTest, TheReportHasFiveSectionsAndListsTheTablesByName)
{
    const auto model = makeModel();
    const DiagnosticsReportView view(healthyReport(), *model);
    QStringList titles;
    for (const FormSection* section : view.sections())
        titles.append(section->title());
    EXPECT_EQ(titles,
        (QStringList {u"App Group"_s, u"Database"_s, u"Migrations"_s, u"Tables"_s, u"Cross-process notification"_s}));
    // This row stands in for an empty table list, so it must be missing when tables are listed.
    EXPECT_FALSE(view.row(u"Found"_s));
    EXPECT_FALSE(view.row(u"Folder"_s)) << "only for a refused notification folder";
    // A table's label carries the table name as its object name, which is how it is found here.
    const auto* cards = view.findChild<QLabel*>(u"cards"_s);
    ASSERT_TRUE(cards);
    EXPECT_EQ(cards->text(), u"cards"_s);
    EXPECT_TRUE(view.findChild<QLabel*>(u"tags"_s));
    // Plain text keeps paths, table names and error texts from being read as markup. Everything
    // but the section titles must be selectable, so that it can be copied into a report.
    for (const QLabel* label : view.findChildren<QLabel*>()) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        if (label->objectName() != u"sectionTitle"_s) {
            EXPECT_TRUE(label->textInteractionFlags() & Qt::TextSelectableByMouse) << label->text().toStdString();
        }
    }
}

TEST_F(DiagnosticsViewTest, TheCounterAndTheObserverFollowTheModelWhileTheReportStays)
{
    const auto model = makeModel();
    // The report is dereferenced next, so loading has to finish first.
    test::await(model->load());
    const DiagnosticsReportView view(*model->state().report, *model);
    EXPECT_EQ(view.row(u"Observer"_s)->value(), u"registered"_s);
    EXPECT_EQ(view.row(u"Observer"_s)->signal(), Signal::ok);
    EXPECT_EQ(view.row(u"Received here"_s)->value(), u"0"_s);

    // The fake delivers directly and no event loop runs before the check, so the row has to be
    // updated during the delivery itself.
    notifications->deliver(database->changeNotifier()->name);
    // Built with the same format and the system time zone, so the expectation holds wherever the
    // test runs.
    const QString time = LocalizedDateFormat(
        QLocale(), QString::fromUtf16(LocalizedDateFormat::timeOfDay), QTimeZone::systemTimeZone())
                             .format(clockNow);
    // An empty time would also make an empty one in the row pass the next comparison.
    EXPECT_FALSE(time.isEmpty());
    EXPECT_EQ(view.row(u"Received here"_s)->value(), u"1 (last at "_s + time + u")"_s);
}

TEST_F(DiagnosticsViewTest, WithoutARegistrationPostingLeavesTheCount)
{
    // Set before loading, because the model does not observe until then.
    notifications->setRegistrationStatus(NotificationCenter::statusFailed);
    const auto model = makeModel();
    test::await(model->load());
    const DiagnosticsReportView view(*model->state().report, *model);
    EXPECT_EQ(view.row(u"Observer"_s)->value(), u"not registered"_s);
    EXPECT_EQ(view.row(u"Observer"_s)->signal(), Signal::problem);

    // Drops earlier posts, so that the count below is the button's alone.
    clearPosts();
    view.postButton()->click();
    EXPECT_EQ(postCount(), 1);
    EXPECT_EQ(notifications->posts().last(), database->changeNotifier()->name);
    // The post went out, yet the count stays at 0: it counts what the observer receives, not what
    // the button sends.
    EXPECT_EQ(view.row(u"Received here"_s)->value(), u"0"_s);
}

TEST_F(DiagnosticsViewTest, PostingReachesThisProcessAndTheHintNamesTheFolderToWatch)
{
    // The space in the name makes the hint quote the path.
    const QString folder = dir.filePath(u"notification folder"_s);
    PlenkoServices bundle = services();
    // Keeps the notification name but sends it through a real folder, so the post travels by way
    // of the file system.
    bundle.notifier = DatabaseChangeNotifier(bundle.notifier.name, std::make_shared<FileNotificationCenter>(folder));
    const auto model = makeModel(bundle);
    test::await(model->load());
    const DiagnosticsReportView view(*model->state().report, *model);
    EXPECT_EQ(view.hint(),
        u"Run inotifywait -m -e close_write '"_s + folder
            + u"' in a terminal, then press Post. It should print a line each time."_s);

    view.postButton()->click();
    // Unlike the fake's delivery, this one arrives through the event loop and has to be awaited.
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->notificationsReceived() == 1; }, eventTimeout));
    EXPECT_TRUE(view.row(u"Received here"_s)->value().startsWith(u"1 (last at "_s));
}

TEST_F(DiagnosticsViewTest, TheWatchCommandQuotesWhatAShellWouldSplit)
{
    // A path of plain characters stays unquoted.
    EXPECT_EQ(DiagnosticsReportView::watchCommand(u"/run/user/1000/plenko-notifications"_s),
        u"inotifywait -m -e close_write /run/user/1000/plenko-notifications"_s);
    // A single quote cannot stand inside single quotes, so the quoting is closed, an escaped quote
    // added and the quoting reopened: it's becomes 'it'\''s'. The C++ literal doubles the
    // backslash.
    EXPECT_EQ(DiagnosticsReportView::watchCommand(u"/tmp/it's here"_s),
        u"inotifywait -m -e close_write '/tmp/it'\\''s here'"_s);
    // Inside single quotes the shell leaves $(…) as text instead of running it.
    EXPECT_EQ(
        DiagnosticsReportView::watchCommand(u"/tmp/$(reboot)"_s), u"inotifywait -m -e close_write '/tmp/$(reboot)'"_s);
}

TEST_F(DiagnosticsViewTest, TheViewLoadsWhenShownAndReloadPassesThroughLoading)
{
    const auto model = makeModel();
    DiagnosticsView view(*model);
    EXPECT_EQ(view.minimumSize(), QSize(640, 520));
    EXPECT_EQ(view.page()->objectName(), u"loading"_s);
    EXPECT_EQ(view.page()->findChild<QLabel*>()->text(), u"Opening the shared database…"_s);
    EXPECT_FALSE(model->isObserving()) << "nothing is read before it is shown";

    view.show();
    // report() is null while another page is shown, so this waits for loading to end in a report.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.report(); }, eventTimeout));
    EXPECT_TRUE(model->isObserving());

    view.report()->reloadButton()->click();
    // Checked without running the event loop: the click itself must switch the page, which also
    // makes the next wait one for the new report.
    EXPECT_EQ(view.page()->objectName(), u"loading"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.report(); }, eventTimeout));

    // Shown again later: a new report.
    view.hide();
    DiagnosticsReportView* before = view.report();
    view.show();
    EXPECT_EQ(view.page()->objectName(), u"loading"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.report() && view.report() != before; }, eventTimeout));
}

TEST_F(DiagnosticsViewTest, AFailedLoadShowsItsTextAndTryAgainLoadsAgain)
{
    // The file exists but has no SQLite header. SQLite opens such a file without complaint and
    // reports it at the first read, so the failure comes from loading, not from this setup.
    const QString garbage = dir.writeFile(u"garbage.sqlite"_s, QByteArray(4096, 'x'));
    PlenkoServices broken = services();
    // Just the database is replaced; the other services stay the fixture's.
    broken.database = std::make_shared<Database>(
        SQLiteConnection::open(garbage, SQLiteConnection::Access::readWrite), garbage, database->changeNotifier());
    const auto model = makeModel(broken);
    DiagnosticsView view(*model);
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.page()->objectName() == u"failure"_s; }, eventTimeout));
    auto* failure = qobject_cast<ContentUnavailableView*>(view.page());
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->title(), u"Could not open the shared database"_s);
    EXPECT_EQ(failure->symbol(), u"exclamationmark.triangle"_s);
    EXPECT_EQ(failure->description(), model->state().message);
    // Error 26 is SQLITE_NOTADB. Only the start is compared, because the rest of the wording comes
    // from elsewhere.
    EXPECT_TRUE(failure->description().startsWith(u"SQLite error 26 ("_s));

    auto* retry = failure->findChild<QPushButton*>(u"tryAgain"_s);
    ASSERT_TRUE(retry);
    EXPECT_EQ(retry->text(), u"Try again"_s);
    retry->click();
    // The file is still unreadable, so the retry fails too. Seeing the loading page in between
    // proves that a new load ran and the old failure did not simply stay.
    EXPECT_EQ(view.page()->objectName(), u"loading"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.page()->objectName() == u"failure"_s; }, eventTimeout));
}

} // namespace
} // namespace plenko
