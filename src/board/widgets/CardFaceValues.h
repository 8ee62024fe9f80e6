#pragma once

#include "storage/Card.h"
#include "storage/CardResolution.h"
#include "storage/ChecklistProgress.h"
#include "storage/Project.h"
#include "storage/Tag.h"

#include <QList>

#include <optional>

namespace plenko {

// Everything one card's cell is drawn from, read from the board and its timer when the column takes
// a change. The face holds no model: it is drawn from these values alone.
struct CardFaceValues {
    Card card;
    std::optional<Project> project;
    QList<Tag> tags;
    // Only when the checklist has items.
    std::optional<ChecklistProgress> progress;
    std::optional<CardResolution> resolution;
    bool isSelected = false;
    bool isTimerRunning = false;
    // The running session's seconds, the same for every card.
    double elapsed = 0;

    bool operator==(const CardFaceValues&) const = default;
};

} // namespace plenko
