#pragma once

#include "storage/Card.h"
#include "storage/CardStatus.h"
#include "storage/Priority.h"

#include <QHashFunctions>
#include <QSet>
#include <QString>

namespace plenko {

// A condition on a card's project: any project, none, or one given project.
struct ProjectFilter {
    enum class Kind { any, unassigned, project };

    Kind kind = Kind::any;
    QString projectID; // with Kind::project

    static ProjectFilter any() { return {}; }
    static ProjectFilter unassigned() { return {Kind::unassigned, {}}; }
    static ProjectFilter project(QString id) { return {Kind::project, std::move(id)}; }

    bool operator==(const ProjectFilter& other) const
    {
        return kind == other.kind && (kind != Kind::project || projectID == other.projectID);
    }

    bool accepts(const Card& card) const;
};

inline size_t qHash(const ProjectFilter& filter, size_t seed = 0) noexcept
{
    return filter.kind == ProjectFilter::Kind::project
        ? qHashMulti(seed, static_cast<int>(filter.kind), filter.projectID)
        : qHashMulti(seed, static_cast<int>(filter.kind));
}

// Which cards the board shows.
struct BoardFilter {
    ProjectFilter project;
    QSet<QString> tagIDs; // a card must carry all of them
    QSet<Priority> priorities; // a card must have one of them, when any are chosen
    QSet<CardStatus> visibleStatuses = allStatuses();
    QString searchText; // searched in the title, folder name and path

    bool operator==(const BoardFilter&) const = default;

    // tagIDs are the identifiers of the tags attached to the card.
    bool matches(const Card& card, const QSet<QString>& cardTagIDs) const;

    static QSet<CardStatus> allStatuses();
};

} // namespace plenko
