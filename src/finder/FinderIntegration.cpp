/*
 * Keeps a copy of whether the badge service is enabled, and hands the user's actions to the badge
 * service and the desktop settings. The copy is read at construction and again by refresh; nothing
 * updates it in between unless a caller sets it. Failures that turnOn and manage detect end in the
 * log.
 */
#include "finder/FinderIntegration.h"

#include "core/Error.h"
#include "core/ObservedField.h"
#include "desktop/DesktopSettings.h"
#include "platform/BadgeService.h"
#include "platform/Environment.h"

#include <QLoggingCategory>

namespace plenko {

namespace {

Q_LOGGING_CATEGORY(finderLog, "plenko.finder")

} // namespace

FinderIntegrationPlatform FinderIntegrationPlatform::system()
{
    const ProcessEnvironment environment;
    return FinderIntegrationPlatform {std::make_shared<LinuxBadgeService>(LinuxBadgeService::system(environment)),
        LinuxDesktopSettings::system(environment)};
}

// The parameter has been moved from by the time enabled is initialised, hence this->platform; the
// header must go on declaring platform before enabled.
FinderIntegration::FinderIntegration(FinderIntegrationPlatform platform, QObject* parent)
    : QObject(parent)
    , platform(std::move(platform))
    , enabled(this->platform.badgeService->isEnabled())
{
}

FinderIntegration::~FinderIntegration() = default;

// Changes only the held copy: writing the property neither enables nor starts the service, which
// is turnOn's work.
void FinderIntegration::setExtensionEnabled(bool value)
{
    assignObserved(this, enabled, value, &FinderIntegration::isExtensionEnabledChanged);
}

void FinderIntegration::refresh()
{
    setExtensionEnabled(platform.badgeService->isEnabled());
}

void FinderIntegration::turnOn()
{
    try {
        platform.badgeService->enable();
    } catch (...) {
        // The row keeps saying it is off; the reason goes to the log.
        qCWarning(finderLog) << "could not write the badge service's autostart entry:"
                             << describe(std::current_exception());
    }
    // Badges from now on, not only from the next session.
    if (!platform.badgeService->isRunning() && !platform.badgeService->start())
        qCWarning(finderLog) << "could not start the badge service";
    refresh();
}

void FinderIntegration::manage()
{
    if (!platform.desktopSettings->openAutostartSettings(platform.badgeService->autostartDirectory()))
        qCWarning(finderLog) << "could not open the autostart settings or folder"
                             << platform.badgeService->autostartDirectory();
}

void FinderIntegration::openKeyboardShortcuts()
{
    platform.desktopSettings->openKeyboardShortcuts();
}

} // namespace plenko
