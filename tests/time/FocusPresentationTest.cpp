/*
 * Checks FocusPresentation as a plain value: applying() takes an event and returns the next
 * presentation, either running, rating or hidden. One table pairs starting states with events and
 * names the expected result, and the remaining tests pin down the equality that the table relies
 * on. The sessions s and n are shared by the tests and stay constant.
 */
#include "time/FocusPresentation.h"

#include <gtest/gtest.h>

using namespace plenko;

namespace {

using Event = FocusPresentation::Event;

// Builds a session with a fixed start at second 1000. Without an end it stays open, and two calls
// with the same arguments give equal sessions.
TimeSession session(const QString& id, std::optional<qint64> end = std::nullopt)
{
    TimeSession s;
    s.id = id;
    s.cardID = QStringLiteral("CARD");
    s.startedAt = Timestamp::fromSecsSinceEpoch(1000);
    if (end)
        s.endedAt = Timestamp::fromSecsSinceEpoch(*end);
    s.targetSeconds = 1500;
    return s;
}

// The shown session s is ended and the incoming n is open under another identifier, so a
// transition that kept the wrong one fails the comparison.
const TimeSession s = session(QStringLiteral("S"), 2000);
const TimeSession n = session(QStringLiteral("N"));

TEST(FocusPresentation, FollowsTheTransitionTable)
{
    const FocusPresentation running = FocusPresentation::running(s);
    const FocusPresentation rating = FocusPresentation::rating(s);
    const FocusPresentation hidden = FocusPresentation::hidden();
    // Events carry n while the starting states carry s. A start or a raised rating replaces
    // whatever is shown, so rating(s) with ratingRaised(n) gives rating(n). An adoption changes
    // nothing, and a resolved rating hides only a rating with that very identifier: "N" leaves
    // rating(s) in place.
    const struct {
        const char* name;
        FocusPresentation from;
        Event event;
        FocusPresentation expected;
    } cases[] = {
        {"started from running", running, Event::sessionStarted(n), FocusPresentation::running(n)},
        {"started from rating", rating, Event::sessionStarted(n), FocusPresentation::running(n)},
        {"started from hidden", hidden, Event::sessionStarted(n), FocusPresentation::running(n)},
        {"adopted from running", running, Event::sessionAdopted(n), running},
        {"adopted from rating", rating, Event::sessionAdopted(n), rating},
        {"adopted from hidden", hidden, Event::sessionAdopted(n), hidden},
        {"rating raised from running", running, Event::ratingRaised(n), FocusPresentation::rating(n)},
        {"rating raised from another rating", rating, Event::ratingRaised(n), FocusPresentation::rating(n)},
        {"rating raised from hidden", hidden, Event::ratingRaised(n), FocusPresentation::rating(n)},
        {"own rating resolved", rating, Event::ratingResolved(QStringLiteral("S")), hidden},
        {"another rating resolved", rating, Event::ratingResolved(QStringLiteral("N")), rating},
        {"identifiers compared exactly", rating, Event::ratingResolved(QStringLiteral("s")), rating},
        {"resolving leaves a running session", running, Event::ratingResolved(QStringLiteral("S")), running},
        {"resolved from hidden", hidden, Event::ratingResolved(QStringLiteral("S")), hidden},
        {"ended from running", running, Event::sessionEndedSilently(), hidden},
        {"ended from rating", rating, Event::sessionEndedSilently(), hidden},
        {"ended from hidden", hidden, Event::sessionEndedSilently(), hidden},
    };
    for (const auto& c : cases) {
        // The copy is taken before applying(), so that a change made to the receiver would show up
        // in the second expectation.
        const FocusPresentation before = c.from;
        EXPECT_EQ(c.from.applying(c.event), c.expected) << c.name;
        EXPECT_EQ(c.from, before) << c.name << ": the receiver is left as it was";
    }
}

TEST(FocusPresentation, EqualityComparesTheCaseAndEverySessionField)
{
    EXPECT_EQ(FocusPresentation(), FocusPresentation::hidden());
    EXPECT_NE(FocusPresentation::running(s), FocusPresentation::rating(s));
    // The right-hand session is built anew, so this holds only if sessions are compared by value.
    EXPECT_EQ(FocusPresentation::running(s), FocusPresentation::running(session(QStringLiteral("S"), 2000)));

    // Each copy departs from s in a single field, which proves that the note, the end and the mood
    // each count on their own.
    TimeSession noted = s;
    noted.note = QStringLiteral("a note");
    TimeSession laterEnd = s;
    laterEnd.endedAt = Timestamp::fromSecsSinceEpoch(2001);
    TimeSession rated = s;
    rated.mood = Mood::deep;
    for (const TimeSession& other : {noted, laterEnd, rated})
        EXPECT_NE(FocusPresentation::running(s), FocusPresentation::running(other));
}

TEST(FocusPresentationEvent, EqualityComparesTheCaseAndThePayload)
{
    EXPECT_EQ(Event::sessionEndedSilently(), Event::sessionEndedSilently());
    EXPECT_EQ(Event::ratingResolved(QStringLiteral("S")), Event::ratingResolved(QStringLiteral("S")));
    EXPECT_NE(Event::ratingResolved(QStringLiteral("S")), Event::ratingResolved(QStringLiteral("s")));
    // The payload is the same on both sides and only the case differs; the next line turns this
    // round.
    EXPECT_NE(Event::sessionStarted(s), Event::sessionAdopted(s));
    EXPECT_NE(Event::ratingRaised(s), Event::ratingRaised(n));
}

} // namespace
