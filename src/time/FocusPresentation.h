#pragma once

#include "storage/TimeSession.h"

#include <QString>

#include <optional>
#include <variant>

namespace plenko {

// What the focus presentation beside the timer shows: a running session, an ended one that awaits its
// rating, or nothing. A plain value; applying() computes the state that follows an event.
class FocusPresentation {
public:
    enum class Kind { running, rating, hidden };

    class Event {
    public:
        enum class Kind { sessionStarted, sessionAdopted, ratingRaised, ratingResolved, sessionEndedSilently };

        static Event sessionStarted(TimeSession session) { return {Kind::sessionStarted, std::move(session)}; }
        static Event sessionAdopted(TimeSession session) { return {Kind::sessionAdopted, std::move(session)}; }
        static Event ratingRaised(TimeSession session) { return {Kind::ratingRaised, std::move(session)}; }
        static Event ratingResolved(QString sessionID) { return {Kind::ratingResolved, std::move(sessionID)}; }
        static Event sessionEndedSilently() { return {Kind::sessionEndedSilently, std::monostate {}}; }

        Kind kind() const { return eventKind; }
        // The session of the first three kinds; the identifier of ratingResolved.
        const TimeSession* session() const { return std::get_if<TimeSession>(&payload); }
        const QString* sessionID() const { return std::get_if<QString>(&payload); }

        bool operator==(const Event&) const = default;

    private:
        using Payload = std::variant<std::monostate, TimeSession, QString>;
        Event(Kind kind, Payload payload)
            : eventKind(kind)
            , payload(std::move(payload))
        {
        }

        Kind eventKind;
        Payload payload;
    };

    FocusPresentation() = default; // hidden

    static FocusPresentation running(TimeSession session) { return {Kind::running, std::move(session)}; }
    static FocusPresentation rating(TimeSession session) { return {Kind::rating, std::move(session)}; }
    static FocusPresentation hidden() { return {}; }

    Kind kind() const { return presentationKind; }
    // The session presented; absent when hidden.
    const std::optional<TimeSession>& session() const { return presented; }

    FocusPresentation applying(const Event& event) const;

    bool operator==(const FocusPresentation&) const = default;

private:
    FocusPresentation(Kind kind, TimeSession session)
        : presentationKind(kind)
        , presented(std::move(session))
    {
    }

    Kind presentationKind = Kind::hidden;
    std::optional<TimeSession> presented;
};

} // namespace plenko
