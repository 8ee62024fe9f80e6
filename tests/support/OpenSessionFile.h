#pragma once

#include "storage/TimeSession.h"

#include <QString>

#include <optional>

namespace plenko::test {

// A migrated database at path (its folder made) that holds one card, for folder, with a work session left
// open by an earlier run, as after a crash.
void writeDatabaseWithOpenSession(const QString& path, const QString& folder);
// The session the database at path holds open; none once every session has ended.
std::optional<TimeSession> openSessionIn(const QString& path);

} // namespace plenko::test
