/*
 * Describes a tracked span as a plain value that compares field by field; a span without an end
 * counts as running, and the analytics sums leave it out.
 */
#pragma once

#include "storage/Mood.h"
#include "storage/RawValue.h"
#include "storage/Timestamp.h"

#include <QString>

#include <array>
#include <optional>

namespace plenko {

// One span of tracked work on a card (table time_sessions).
struct TimeSession {
    enum class Source { manual, automatic };

    QString id;
    QString cardID;
    Timestamp startedAt;
    std::optional<Timestamp> endedAt;
    Source source = Source::manual;
    double confidence = 1.0;
    std::optional<QString> note;
    std::optional<qint64> targetSeconds;
    std::optional<Mood> mood;

    bool operator==(const TimeSession&) const = default;

    bool isRunning() const { return !endedAt.has_value(); }
};

// Supplies the list of sources for generic code; a new enumerator has to be added here by hand.
template <>
struct EnumCases<TimeSession::Source> {
    static constexpr std::array values {TimeSession::Source::manual, TimeSession::Source::automatic};
};

QString rawValue(TimeSession::Source source);

} // namespace plenko
