/*
 * Drives TimerModel against an SQLite database, with a clock that stands still until a test moves
 * it and a ticker that fires only on request. A typical test awaits an operation, moves now, fires
 * the ticker and then compares the model's properties, the stored sessions, the number of posts
 * and the signals counted in notified. Rows written through inspect() bypass the model and stage
 * what it did not cause itself, such as an orphaned, unreadable or externally closed session.
 * Replacing the model stands for a new launch on the same data.
 */
#include "time/TimerModel.h"
#include "core/Error.h"
#include "platform/JsonPreferenceSuite.h"
#include "support/ManualTicker.h"
#include "support/Printers.h"
#include "support/ServicesFixture.h"
#include "support/StoredRows.h"
#include "support/TimePrinters.h"
#include "time/FocusSettings.h"

#include <QMap>
#include <QUuid>

#include <gtest/gtest.h>

#include <limits>

using namespace plenko;

namespace {

using Kind = FocusPresentation::Kind;

// Adds the clock, the focus settings, the ticker state and the signal counts to the services
// fixture. The model reads now through a lambda that captures the fixture, so changing the member
// is enough to move its time.
class TimerModelTest : public test::ServicesFixture {
protected:
    void SetUp() override
    {
        ServicesFixture::SetUp();
        // The clock starts 250 ms into a second, so a start that failed to drop the fraction would
        // be noticed.
        now = QDateTime::fromMSecsSinceEpoch(t0 * 1000 + 250, Qt::UTC);
        focus = std::make_shared<FocusSettings>(
            JsonPreferenceSuiteProvider(dir.path()).open(QStringLiteral("io.fennimark.Plenko")));
        model = makeModel();
    }

    // Builds a model on the same services, settings and clock but with its own ticker, and starts
    // the signal counts from zero. It also redirects ticks, so after a second call the tests see
    // the newest model's ticker and no longer the earlier one.
    std::unique_ptr<TimerModel> makeModel()
    {
        auto ticker = std::make_unique<test::ManualTicker>();
        // The state has to be fetched before the ticker is moved into the model; afterwards this
        // pointer is the tests' only way to fire it.
        ticks = ticker->state();
        auto made = std::make_unique<TimerModel>(
            services(), focus, [this] { return now; }, std::move(ticker));
        notified.clear();
        // Makes one slot per signal. The name is captured as a bare pointer, which is fine for
        // string literals because they live as long as the program.
        const auto count = [&](const char* name) { return [this, name] { ++notified[QString::fromLatin1(name)]; }; };
        TimerModel* m = made.get();
        QObject::connect(m, &TimerModel::runningChanged, count("running"));
        QObject::connect(m, &TimerModel::runningCardNameChanged, count("runningCardName"));
        QObject::connect(m, &TimerModel::elapsedChanged, count("elapsed"));
        QObject::connect(m, &TimerModel::errorMessageChanged, count("errorMessage"));
        QObject::connect(m, &TimerModel::justStoppedChanged, count("justStopped"));
        QObject::connect(m, &TimerModel::presentationChanged, count("presentation"));
        return made;
    }

    // A card row whose folder name differs from its identifier; the record carries a custom title,
    // which the timer must not show.
    Card addCard(const QString& id, const QString& name)
    {
        auto connection = inspect();
        test::storeCard(*connection, id);
        connection->execute(QStringLiteral("UPDATE cards SET display_name = '%1' WHERE id = '%2'").arg(name, id));
        Card card;
        card.id = id;
        card.displayName = name;
        card.title = QStringLiteral("A custom title");
        return card;
    }

    void advance(qint64 milliseconds) { now = now.addMSecs(milliseconds); }
    QList<TimeSession> stored() { return test::await(database->fetchAllSessions()); }
    // Counts in the database and not in the model, since several tests let the two disagree on
    // purpose.
    qint64 openSessions() const
    {
        return inspect()
            ->scalarInt(QStringLiteral("SELECT count(*) FROM time_sessions WHERE ended_at IS NULL"))
            .value();
    }
    // Makes the stored rows unreadable: an open session with a source the application does not know.
    void storeUnreadableOpenSession()
    {
        auto connection = inspect();
        // The column list carries no constraints, so a row with the source 'robot' can be inserted
        // below.
        test::relaxTable(*connection, QStringLiteral("time_sessions"),
            QStringLiteral("id TEXT, card_id TEXT, started_at INTEGER, ended_at INTEGER, source TEXT, "
                           "confidence REAL, note TEXT, target_seconds INTEGER, mood TEXT"));
        connection->execute(QStringLiteral("INSERT INTO time_sessions VALUES "
                                           "('BAD', 'A', %1, NULL, 'robot', 1.0, NULL, NULL, NULL)")
                                .arg(t0 + 5000));
    }

    // A whole second, which lets the tests write expected starts and ends as t0 plus a number of
    // seconds.
    static constexpr qint64 t0 = 1'800'000'000;
    std::shared_ptr<FocusSettings> focus;
    // Shared with the ticker, so it can still be read after the model and its ticker are gone.
    std::shared_ptr<test::ManualTicker::State> ticks;
    std::unique_ptr<TimerModel> model;
    // Signals by name. A signal that was not emitted has no entry, so comparing the whole map also
    // proves that the others stayed silent.
    QMap<QString, int> notified;
};

TEST_F(TimerModelTest, StartTracksANewManualSessionWithTheFocusTarget)
{
    // Set before the start, because the new session takes its target from the settings at that
    // moment; 1800 also differs from the default.
    focus->setTargetSeconds(1800);
    const Card alpha = addCard(QStringLiteral("A"), QStringLiteral("Alpha"));
    test::await(model->start(alpha));

    ASSERT_TRUE(model->running());
    const TimeSession& session = *model->running();
    // A round trip through QUuid accepts only the upper-case form without braces. Text that is no
    // UUID parses to the null one and no longer matches.
    EXPECT_EQ(session.id, QUuid::fromString(session.id).toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(session.cardID, QStringLiteral("A"));
    EXPECT_EQ(session.startedAt, Timestamp::fromSecsSinceEpoch(t0)) << "floored to the second";
    EXPECT_EQ(session.endedAt, std::nullopt);
    EXPECT_EQ(session.source, TimeSession::Source::manual);
    EXPECT_EQ(session.confidence, 1.0);
    // The session must carry the value set above and not the default of 1500.
    EXPECT_EQ(session.targetSeconds, 1800);
    EXPECT_EQ(session.note, std::nullopt);
    EXPECT_EQ(session.mood, std::nullopt);
    EXPECT_EQ(stored(), QList<TimeSession> {session});

    EXPECT_EQ(model->runningCardName(), QStringLiteral("Alpha"));
    EXPECT_EQ(model->elapsed(), 0);
    EXPECT_EQ(model->presentation(), FocusPresentation::running(session));
    EXPECT_EQ(model->errorMessage(), std::nullopt);
    EXPECT_TRUE(ticks->active());
    EXPECT_EQ(postCount(), 1);
    EXPECT_TRUE(model->isRunning());
    EXPECT_TRUE(model->isTracking(alpha));
    EXPECT_FALSE(model->isTracking(QStringLiteral("a"))) << "identifiers compare exactly";
    // Only what really changed was announced.
    EXPECT_EQ(notified,
        (QMap<QString, int> {{QStringLiteral("running"), 1}, {QStringLiteral("runningCardName"), 1},
            {QStringLiteral("presentation"), 1}}));
}

TEST_F(TimerModelTest, StartingAnotherCardEndsTheRunningSessionAtTheNewStart)
{
    const Card alpha = addCard(QStringLiteral("A"), QStringLiteral("Alpha"));
    const Card beta = addCard(QStringLiteral("B"), QStringLiteral("Beta"));
    test::await(model->start(alpha));
    const TimeSession first = *model->running();
    // The clock now reads t0 + 90.25 s, and the tick counts 90 whole seconds since the start.
    advance(90'000);
    ticks->fire();
    EXPECT_EQ(model->elapsed(), 90);

    test::await(model->start(beta));
    const TimeSession second = *model->running();
    EXPECT_EQ(second.cardID, QStringLiteral("B"));
    EXPECT_EQ(openSessions(), 1);
    // The first session must differ from its earlier state only by its end, which equals the
    // second start, leaving neither a gap nor an overlap.
    TimeSession ended = first;
    ended.endedAt = second.startedAt;
    EXPECT_EQ(stored(), (QList<TimeSession> {ended, second}));
    EXPECT_EQ(model->elapsed(), 0);
    EXPECT_EQ(model->runningCardName(), QStringLiteral("Beta"));
    EXPECT_EQ(model->justStopped(), std::nullopt) << "a session closed by a start is not offered for rating";
    EXPECT_EQ(postCount(), 2);
    // The ticker is started once for each of the two sessions.
    EXPECT_EQ(ticks->starts, 2);
    EXPECT_TRUE(ticks->active());
}

TEST_F(TimerModelTest, StartingTheTrackedCardAgainClosesItAndBeginsAFreshSession)
{
    const Card alpha = addCard(QStringLiteral("A"), QStringLiteral("Alpha"));
    test::await(model->start(alpha));
    const TimeSession first = *model->running();
    // The clock has not moved, so the old session ends in the same second in which it began.
    test::await(model->start(alpha));

    EXPECT_NE(model->running()->id, first.id);
    const QList<TimeSession> sessions = stored();
    ASSERT_EQ(sessions.size(), 2);
    // Both sessions have the same start, so their order in the list is not relied on and the first
    // one is looked up by its identifier.
    EXPECT_EQ(sessions.at(sessions.at(0).id == first.id ? 0 : 1).endedAt, first.startedAt) << "zero length";
    EXPECT_EQ(openSessions(), 1);
    EXPECT_EQ(model->justStopped(), std::nullopt);
}

TEST_F(TimerModelTest, AFailedStartRollsBackAndKeepsTheTrackedSession)
{
    const Card alpha = addCard(QStringLiteral("A"), QStringLiteral("Alpha"));
    // This card is deleted from the table below while the test keeps its copy. Starting it then
    // breaks the foreign key of the new session.
    const Card gone = addCard(QStringLiteral("G"), QStringLiteral("Gone"));
    test::await(model->start(alpha));
    const TimeSession tracked = *model->running();
    inspect()->execute(QStringLiteral("DELETE FROM cards WHERE id = 'G'"));
    // Taken after the deletion, so a difference could come only from the failed start.
    const QByteArray before = fileImage();
    clearPosts();
    notified.clear();

    advance(60'000);
    test::await(model->start(gone));

    ASSERT_TRUE(model->errorMessage());
    EXPECT_TRUE(model->errorMessage()->startsWith(QStringLiteral("SQLite error ")))
        << model->errorMessage()->toStdString();
    EXPECT_TRUE(model->errorMessage()->contains(QStringLiteral("FOREIGN KEY")));
    EXPECT_EQ(fileImage(), before) << "ending Alpha's session was rolled back";
    EXPECT_EQ(stored(), QList<TimeSession> {tracked});
    EXPECT_EQ(postCount(), 0);
    EXPECT_EQ(model->running(), tracked);
    EXPECT_EQ(model->runningCardName(), QStringLiteral("Alpha"));
    EXPECT_EQ(model->presentation(), FocusPresentation::running(tracked));
    EXPECT_TRUE(ticks->active());
    // The error is the only thing announced: a failed start must not pass through an idle state on
    // its way.
    EXPECT_EQ(notified, (QMap<QString, int> {{QStringLiteral("errorMessage"), 1}}));

    // The next good start clears the text.
    test::await(model->start(alpha));
    EXPECT_EQ(model->errorMessage(), std::nullopt);
}

TEST_F(TimerModelTest, StopWithRatingReturnsTheEndedSessionAndOffersItForRating)
{
    test::await(model->start(addCard(QStringLiteral("A"), QStringLiteral("Alpha"))));
    const TimeSession started = *model->running();
    // From t0 + 0.25 s the clock moves to t0 + 126.15 s, so the end is floored to t0 + 126
    // although only 125.9 s have passed.
    advance(125'900);
    ticks->fire();

    const std::optional<TimeSession> ended = test::await(model->stop(true));

    ASSERT_TRUE(ended);
    TimeSession expected = started;
    // Apart from the end, the returned, the stored and the offered session must all equal the one
    // that was started.
    expected.endedAt = Timestamp::fromSecsSinceEpoch(t0 + 126);
    EXPECT_EQ(*ended, expected);
    EXPECT_EQ(stored(), QList<TimeSession> {expected});
    EXPECT_EQ(model->justStopped(), expected);
    EXPECT_EQ(model->presentation(), FocusPresentation::rating(expected));
    EXPECT_EQ(model->running(), std::nullopt);
    EXPECT_EQ(model->runningCardName(), std::nullopt);
    EXPECT_EQ(model->elapsed(), 0);
    EXPECT_FALSE(ticks->active());
    EXPECT_EQ(postCount(), 2);

    // A second stop finds nothing open; the rating that waits stays.
    EXPECT_EQ(test::await(model->stop(true)), std::nullopt);
    // Finding nothing to end hides a running presentation but not a rating, which the user may
    // still have to answer.
    EXPECT_EQ(model->presentation(), FocusPresentation::rating(expected));
    EXPECT_EQ(model->justStopped(), expected);
    EXPECT_EQ(postCount(), 2);
}

TEST_F(TimerModelTest, StopWithoutRatingHidesThePresentationAndOffersNothing)
{
    test::await(model->start(addCard(QStringLiteral("A"), QStringLiteral("Alpha"))));
    notified.clear();
    const std::optional<TimeSession> ended = test::await(model->stop(false));
    ASSERT_TRUE(ended);
    // Start and stop fall into the same second, and a session of zero length is still ended and
    // returned.
    EXPECT_EQ(ended->endedAt, ended->startedAt);
    EXPECT_EQ(model->presentation(), FocusPresentation::hidden());
    EXPECT_EQ(model->justStopped(), std::nullopt);
    // Nothing was offered before and nothing is now, so the property does not change and stays
    // silent.
    EXPECT_EQ(notified.value(QStringLiteral("justStopped")), 0);
    EXPECT_FALSE(model->isRunning());
}

TEST_F(TimerModelTest, StopEndsWhateverTheDatabaseHoldsOpenAndNeverBeforeItsStart)
{
    // The tracked session was closed behind the model's back: nothing to end, but the model goes idle.
    test::await(model->start(addCard(QStringLiteral("A"), QStringLiteral("Alpha"))));
    // Closes the row directly, so the model still believes that it is tracking.
    inspect()->execute(QStringLiteral("UPDATE time_sessions SET ended_at = started_at"));
    EXPECT_EQ(test::await(model->stop(true)), std::nullopt);
    EXPECT_FALSE(model->isRunning());
    EXPECT_EQ(model->presentation(), FocusPresentation::hidden()) << "a running presentation is hidden";
    EXPECT_EQ(model->justStopped(), std::nullopt);

    // An open session the model never tracked, ended with the clock set back before its start.
    inspect()->execute(QStringLiteral("INSERT INTO time_sessions (id, card_id, started_at, source) "
                                      "VALUES ('OTHER', 'A', %1, 'manual')")
                           .arg(t0 + 100));
    // The clock still stands at t0, 100 seconds before the start of OTHER. The end is therefore
    // raised to the start, which gives zero length in place of a negative one.
    const std::optional<TimeSession> ended = test::await(model->stop(true));
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->id, QStringLiteral("OTHER"));
    EXPECT_EQ(ended->endedAt, Timestamp::fromSecsSinceEpoch(t0 + 100));
    EXPECT_EQ(model->justStopped(), ended);
}

TEST_F(TimerModelTest, AnUnreadableOpenSessionFailsStopAndAdoptionButNotTheSilentStop)
{
    test::await(model->start(addCard(QStringLiteral("A"), QStringLiteral("Alpha"))));
    const TimeSession tracked = *model->running();
    storeUnreadableOpenSession();
    // The text names the row, its table and the value that could not be read.
    const QString expected = QStringLiteral("Row BAD in time_sessions could not be read: unknown source 'robot'");

    EXPECT_EQ(test::await(model->stop(true)), std::nullopt);
    EXPECT_EQ(model->errorMessage(), expected);
    EXPECT_EQ(model->running(), tracked) << "a failed stop keeps tracking";
    EXPECT_EQ(model->presentation(), FocusPresentation::running(tracked));
    EXPECT_TRUE(ticks->active());

    // Emptied first, so that the same text counts as a change when the adoption fails and is
    // announced once more.
    model->dismissError();
    notified.clear();
    test::await(model->adoptRunningSession());
    EXPECT_EQ(model->errorMessage(), expected);
    EXPECT_EQ(model->running(), tracked);
    EXPECT_EQ(notified, (QMap<QString, int> {{QStringLiteral("errorMessage"), 1}}));

    model->dismissError();
    // Unlike the stop above, this one gives up tracking even with the unreadable row in place.
    test::await(model->stopSilently());
    EXPECT_EQ(model->errorMessage(), std::nullopt) << "the silent stop reports nothing";
    EXPECT_FALSE(model->isRunning());
    EXPECT_EQ(model->elapsed(), 0);
    EXPECT_EQ(model->presentation(), FocusPresentation::hidden());
    EXPECT_FALSE(ticks->active());
}

TEST_F(TimerModelTest, StopSilentlyEndsTheSessionAndLeavesTheRatingAndErrorAlone)
{
    Card alpha = addCard(QStringLiteral("A"), QStringLiteral("Alpha"));
    test::await(model->start(alpha));
    const std::optional<TimeSession> rated = test::await(model->stop(true));
    // No card is stored under this identifier, so the start fails. That leaves an error next to
    // the waiting rating, the two things the silent stop must not touch.
    alpha.id = QStringLiteral("NOT-STORED");
    test::await(model->start(alpha));
    const std::optional<QString> error = model->errorMessage();
    ASSERT_TRUE(error);
    // The model is idle by now, so this open session is known to the database alone and must still
    // be ended.
    inspect()->execute(QStringLiteral("INSERT INTO time_sessions (id, card_id, started_at, source) "
                                      "VALUES ('OTHER', 'A', %1, 'manual')")
                           .arg(t0));
    advance(30'000);
    clearPosts();

    test::await(model->stopSilently());
    EXPECT_EQ(openSessions(), 0);
    EXPECT_EQ(postCount(), 1);
    EXPECT_FALSE(model->isRunning());
    // The rating is no longer presented, yet the session it was about remains in justStopped.
    EXPECT_EQ(model->presentation(), FocusPresentation::hidden());
    EXPECT_EQ(model->justStopped(), rated);
    EXPECT_EQ(model->errorMessage(), error);
}

TEST_F(TimerModelTest, ASessionLeftOpenByACrashedRunIsAdoptedAndKeepsCounting)
{
    test::await(model->start(addCard(QStringLiteral("A"), QStringLiteral("Alpha"))));
    // Kept to prove that the adopted session is the stored one, field by field.
    const TimeSession left = *model->running();
    model.reset(); // the process ends without stopping
    EXPECT_TRUE(ticks->released);

    // Two hours, or 7200 s, pass with no model and no ticks. The elapsed time must come from the
    // stored start and the clock.
    advance(7200'000);
    model = makeModel();
    test::await(model->adoptRunningSession());

    EXPECT_EQ(model->running(), left);
    EXPECT_EQ(model->runningCardName(), QStringLiteral("Alpha"));
    EXPECT_EQ(model->elapsed(), 7200);
    EXPECT_EQ(model->presentation(), FocusPresentation::hidden()) << "adoption presents nothing";
    EXPECT_EQ(model->errorMessage(), std::nullopt);
    EXPECT_TRUE(ticks->active());
    // One jump from 0 to 7200, without steps in between.
    EXPECT_EQ(notified.value(QStringLiteral("elapsed")), 1);

    advance(5'000);
    ticks->fire();
    EXPECT_EQ(model->elapsed(), 7205);
    EXPECT_TRUE(model->isTracking(QStringLiteral("A")));
}

// The schema admits any 64-bit start; the elapsed time of the earliest is the longest there is.
TEST_F(TimerModelTest, ASessionLeftOpenSinceTheStartOfTheRangeIsAdoptedWithTheLongestElapsedTime)
{
    addCard(QStringLiteral("A"), QStringLiteral("Alpha"));
    // The smallest 64-bit integer is written as a subtraction because 9223372036854775808 on its
    // own is one more than the largest.
    inspect()->execute(QStringLiteral("INSERT INTO time_sessions (id, card_id, started_at, source, confidence) "
                                      "VALUES ('S', 'A', -9223372036854775807 - 1, 'manual', 1.0)"));
    test::await(model->adoptRunningSession());

    ASSERT_TRUE(model->running());
    EXPECT_EQ(model->running()->startedAt.secsSinceEpoch(), std::numeric_limits<qint64>::min());
    // The true distance from this start to the clock exceeds the 64-bit range, so it is held at
    // the maximum. A further second therefore changes nothing below.
    EXPECT_EQ(model->elapsed(), double(std::numeric_limits<qint64>::max()));
    EXPECT_EQ(model->errorMessage(), std::nullopt);
    advance(1000);
    ticks->fire();
    EXPECT_EQ(model->elapsed(), double(std::numeric_limits<qint64>::max()));
}

TEST_F(TimerModelTest, AdoptingASessionWhoseCardIsGoneTracksItWithoutAName)
{
    auto connection = inspect();
    // SQLite keeps this setting per connection, so the insert has to run on the same one;
    // otherwise the missing card would be refused.
    connection->execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    connection->execute(QStringLiteral("INSERT INTO time_sessions (id, card_id, started_at, source) "
                                       "VALUES ('ORPHAN', 'GONE', %1, 'manual')")
                            .arg(t0 - 60));
    test::await(model->adoptRunningSession());
    ASSERT_TRUE(model->running());
    EXPECT_EQ(model->running()->id, QStringLiteral("ORPHAN"));
    // The missing card costs only the name; it is neither an error nor a reason not to track.
    EXPECT_EQ(model->runningCardName(), std::nullopt);
    EXPECT_EQ(model->elapsed(), 60);
    EXPECT_TRUE(ticks->active());
    EXPECT_EQ(model->errorMessage(), std::nullopt);
}

TEST_F(TimerModelTest, AdoptingWithNothingOpenGoesIdleAndKeepsThePresentation)
{
    test::await(model->start(addCard(QStringLiteral("A"), QStringLiteral("Alpha"))));
    const std::optional<TimeSession> rated = test::await(model->stop(true));
    // Cleared after the stop, so the empty map at the end shows that an adoption which finds
    // nothing to change emits nothing.
    notified.clear();

    test::await(model->adoptRunningSession());
    EXPECT_EQ(model->running(), std::nullopt);
    EXPECT_EQ(model->elapsed(), 0);
    EXPECT_EQ(model->presentation(), FocusPresentation::rating(*rated));
    EXPECT_EQ(model->justStopped(), rated);
    EXPECT_FALSE(ticks->active());
    EXPECT_TRUE(notified.isEmpty());
}

TEST_F(TimerModelTest, AStartThatFinishesDuringAdoptionKeepsItsOwnCard)
{
    const Card alpha = addCard(QStringLiteral("A"), QStringLiteral("Alpha"));
    const Card beta = addCard(QStringLiteral("B"), QStringLiteral("Beta"));
    test::await(model->start(alpha));
    // The new model knows nothing of Alpha's session, which is still open in the database and
    // waiting to be adopted.
    model = makeModel();
    advance(600'000);

    // Adoption reads Alpha's open session, then the start's transaction runs before adoption reads the card.
    QCoro::Task<> adopting = model->adoptRunningSession();
    // Awaited while the adoption is still under way, so Beta is already tracked when the adoption
    // resumes.
    test::await(model->start(beta));
    test::await(std::move(adopting));

    EXPECT_TRUE(model->isTracking(beta));
    // An adoption that went on with what it read first would put Alpha's name, or its 600 seconds,
    // on Beta's session.
    EXPECT_EQ(model->runningCardName(), QStringLiteral("Beta"));
    EXPECT_EQ(model->elapsed(), 0);
}

TEST_F(TimerModelTest, ForgettingACardDropsOnlyItsSessions)
{
    const Card alpha = addCard(QStringLiteral("A"), QStringLiteral("Alpha"));
    test::await(model->start(alpha));
    clearPosts();
    notified.clear();

    // Beta is neither tracked nor waiting for a rating, so nothing may change.
    model->forgetCard(QStringLiteral("B"));
    EXPECT_TRUE(notified.isEmpty()) << "not even the presentation changes";
    EXPECT_TRUE(model->isRunning());

    model->forgetCard(QStringLiteral("A"));
    EXPECT_FALSE(model->isRunning());
    EXPECT_EQ(model->runningCardName(), std::nullopt);
    EXPECT_EQ(model->presentation(), FocusPresentation::hidden());
    EXPECT_FALSE(ticks->active());
    EXPECT_EQ(openSessions(), 1) << "forgetting never touches the database";
    EXPECT_EQ(postCount(), 0);

    // The forgotten session is still open in the database, so this stop finds it and offers it for
    // rating although the model was idle. That sets up the second half: forgetting the card must
    // drop a waiting rating too.
    test::await(model->stop(true));
    EXPECT_TRUE(model->justStopped());
    model->forgetCard(QStringLiteral("A"));
    EXPECT_EQ(model->justStopped(), std::nullopt);
    EXPECT_EQ(model->presentation(), FocusPresentation::hidden());
}

TEST_F(TimerModelTest, ForgettingASessionDropsItOnlyWhenItIsTheTrackedOne)
{
    test::await(model->start(addCard(QStringLiteral("A"), QStringLiteral("Alpha"))));
    // Copied first, because forgetting clears the running session it belongs to.
    const QString running = model->running()->id;
    clearPosts();

    model->forgetSession(QStringLiteral("another"));
    EXPECT_TRUE(model->isRunning());

    model->forgetSession(running);
    EXPECT_FALSE(model->isRunning());
    EXPECT_EQ(model->presentation(), FocusPresentation::hidden());
    EXPECT_FALSE(ticks->active());
    EXPECT_EQ(postCount(), 0) << "forgetting never touches the database";
}

TEST_F(TimerModelTest, TheTickerCountsWholeSecondsFromTheClockAndAnnouncesOnlyChanges)
{
    test::await(model->start(addCard(QStringLiteral("A"), QStringLiteral("Alpha"))));
    notified.clear();

    // The clock reaches t0 + 0.75 s, which still floors to zero elapsed seconds, so the tick has
    // nothing to announce.
    advance(500); // still the start's second
    ticks->fire();
    EXPECT_EQ(model->elapsed(), 0);
    EXPECT_EQ(notified.value(QStringLiteral("elapsed")), 0);

    // Now at t0 + 1.05 s: only 0.8 s have passed since the start, but whole seconds of the clock
    // are compared.
    advance(300); // past the next whole second
    ticks->fire();
    EXPECT_EQ(model->elapsed(), 1);
    advance(3'600'000); // a late tick loses nothing
    ticks->fire();
    EXPECT_EQ(model->elapsed(), 3601);
    // The clock has not moved since the last tick, so the count stays at two, for the changes to 1
    // and to 3601.
    ticks->fire();
    EXPECT_EQ(notified.value(QStringLiteral("elapsed")), 2);

    now = QDateTime::fromSecsSinceEpoch(t0 - 30, Qt::UTC); // the clock was set back
    ticks->fire();
    // The difference is not held at zero, so with the clock 30 seconds before the start the
    // elapsed time turns negative.
    EXPECT_EQ(model->elapsed(), -30);
    EXPECT_EQ(ticks->starts, 1) << "one ticker for one session";
}

TEST_F(TimerModelTest, QueriesAndDismissingAnError)
{
    const Card alpha = addCard(QStringLiteral("A"), QStringLiteral("Alpha"));
    EXPECT_FALSE(model->isRunning());
    EXPECT_FALSE(model->isTracking(alpha));

    // There is no error to dismiss, so not even an empty change is announced.
    model->dismissError();
    EXPECT_TRUE(notified.isEmpty());

    Card gone = alpha;
    // An identifier without a stored card is the simplest way to make a start fail and leave an
    // error.
    gone.id = QStringLiteral("NOT-STORED");
    test::await(model->start(gone));
    ASSERT_TRUE(model->errorMessage());
    notified.clear();
    model->dismissError();
    EXPECT_EQ(model->errorMessage(), std::nullopt);
    EXPECT_EQ(notified, (QMap<QString, int> {{QStringLiteral("errorMessage"), 1}}));
}

TEST_F(TimerModelTest, AModelReleasedWhileItsDatabaseWorkRunsIsLeftAlone)
{
    const Card alpha = addCard(QStringLiteral("A"), QStringLiteral("Alpha"));
    test::await(model->start(alpha));

    // The operations share one signature so that a single loop can run them. stop() yields a
    // session, so a small coroutine awaits it and discards the result.
    const std::function<QCoro::Task<>(TimerModel&)> operations[] = {
        [&](TimerModel& m) { return m.start(alpha); },
        [](TimerModel& m) -> QCoro::Task<> { co_await m.stop(true); },
        [](TimerModel& m) { return m.stopSilently(); },
        [](TimerModel& m) { return m.adoptRunningSession(); },
    };
    for (const auto& operation : operations) {
        QCoro::Task<> task = operation(*model);
        // The task is still pending when its model is destroyed, and it is awaited only
        // afterwards. When it resumes it must notice this and not touch the model's members.
        model.reset();
        test::await(std::move(task));
        // The next operation needs a live model; the database and its sessions carry over from the
        // one before.
        model = makeModel();
    }
    // The start in the first round leaves a session open, so zero here means that a later stop was
    // stored although its model was already gone.
    EXPECT_EQ(openSessions(), 0) << "the database work itself ran to its end";
}

} // namespace
