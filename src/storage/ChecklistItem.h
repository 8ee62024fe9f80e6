#pragma once

#include <QByteArray>
#include <QString>

namespace plenko {

// A file promoted to a card's checklist (table checklist_items).
struct ChecklistItem {
    QString id;
    QString cardID;
    QByteArray bookmark;
    QString displayName;
    bool isDone = false;
    bool isMissing = false;
    double sortOrder = 0;

    bool operator==(const ChecklistItem&) const = default;
};

} // namespace plenko
