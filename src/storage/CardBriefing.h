#pragma once

#include "storage/Card.h"
#include "storage/ChecklistItem.h"
#include "storage/FolderEntry.h"
#include "storage/Project.h"
#include "storage/Tag.h"
#include "storage/Timestamp.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <optional>

// The briefing: a markdown summary of one card that the user pastes to an agent. Its text is read by
// people and agents outside the application, so every literal in it is fixed.
namespace plenko::CardBriefing {

struct Input {
    Card card;
    // The folder's current location as a plain path; absent when it could not be reached.
    std::optional<QString> folderPath;
    std::optional<Project> project;
    QList<Tag> tags;
    QList<ChecklistItem> keyFiles;
    // In the order FolderEntry::contents gives.
    QList<FolderEntry> contents;
    // True when there is no listing of the folder; contents is then ignored.
    bool contentsUnavailable = false;

    bool operator==(const Input&) const = default;
};

// The briefing at the given moment. Dates are printed, and days counted, in the given time zone (the
// user's by default). Reads nothing else and cannot fail.
QString markdown(const Input& input, Timestamp moment, const QTimeZone& timeZone = QTimeZone::systemTimeZone());

// The two blocks of the briefing that vary; only markdown uses them.
QStringList headerLines(const Input& input, Timestamp moment, const QTimeZone& timeZone);
QStringList contentsLines(const Input& input);

} // namespace plenko::CardBriefing
