#pragma once

#include "storage/CardStatus.h"
#include "storage/Priority.h"
#include "storage/Timestamp.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace plenko {

// One tracked folder (table cards).
struct Card {
    QString id;
    QByteArray bookmark;
    QString displayPath;
    QString displayName;
    CardStatus status = CardStatus::notStarted;
    Priority priority = Priority::later;
    std::optional<QString> projectID;
    std::optional<Timestamp> deadline;
    double sortOrder = 0;
    bool isMissing = false;
    Timestamp createdAt;
    Timestamp statusChangedAt;
    std::optional<qint64> lastSeenFileCount;
    std::optional<QString> finderTag;
    std::optional<QString> title;
    std::optional<QString> goal;

    bool operator==(const Card&) const = default;

    // The title as stored when it holds more than spaces and tabs, else the folder's name.
    QString displayTitle() const;
    bool hasCustomTitle() const { return displayTitle() != displayName; }
};

} // namespace plenko
