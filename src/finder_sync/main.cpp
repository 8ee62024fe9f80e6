#include "finder_sync/PlenkoFinderSyncExtension.h"
#include "platform/BadgeService.h"
#include "platform/Environment.h"
#include "platform/FileNotificationCenter.h"
#include "platform/FinderSyncController.h"
#include "platform/JsonPreferenceSuite.h"
#include "platform/RuntimeLock.h"
#include "platform/TerminationSignals.h"
#include "storage/AppGroupContainer.h"

#include <QCoreApplication>

// The badge extension's process. It runs until SIGTERM, SIGINT or SIGHUP, and then ends through its
// destructors, so that the badge host takes away the badges it showed. It runs once per user: a second one,
// started by the session and by hand say, leaves at once.
int main(int argc, char* argv[])
{
    const plenko::ProcessEnvironment environment;
    const QString runtime = plenko::FileNotificationCenter::directoryFor(environment);
    // Held until the process ends. When it cannot be had at all, running beats showing no badges.
    const auto once = plenko::RuntimeLock::tryTake(runtime, plenko::LinuxBadgeService::lockName());
    if (once.state() == plenko::RuntimeLock::State::heldElsewhere)
        return 0;

    // Before QCoreApplication, so that every thread starts with these signals blocked.
    plenko::TerminationSignals termination;
    QCoreApplication app(argc, argv);
    QObject::connect(&termination, &plenko::TerminationSignals::received, &app, &QCoreApplication::quit);
    termination.listen();

    const auto controller = plenko::createFinderSyncController(environment);
    int status = 0;
    {
        const auto preferences = plenko::JsonPreferenceSuiteProvider::system();
        auto notifications = std::make_shared<plenko::FileNotificationCenter>(
            plenko::FileNotificationCenter::directoryFor(environment));
        const plenko::PlenkoFinderSyncExtension extension(
            *controller, plenko::AppGroupPlatform::system(), preferences, std::move(notifications));
        status = app.exec();
    }
    return status;
}
