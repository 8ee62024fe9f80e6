/*
 * Picks the badge controller from the environment: a file recorder when a record file is named,
 * otherwise emblems; the caller owns the result.
 */
#include "platform/FinderSyncController.h"

#include "platform/Environment.h"
#include "platform/FileRecordingFinderSyncController.h"
#include "platform/GioEmblemBadgeHost.h"

namespace plenko {

std::unique_ptr<FinderSyncController> createFinderSyncController(const Environment& environment)
{
    const auto recordFile = environment.value(QString::fromLatin1(finderSyncRecordVariable));
    // A variable set to nothing counts as unset.
    if (recordFile && !recordFile->isEmpty())
        return std::make_unique<FileRecordingFinderSyncController>(*recordFile);
    return std::make_unique<GioEmblemBadgeHost>();
}

} // namespace plenko
