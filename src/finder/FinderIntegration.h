#pragma once

#include <QObject>

#include <memory>

namespace plenko {

class BadgeService;
class DesktopSettings;

// What the Finder section of the settings window reaches of the platform.
struct FinderIntegrationPlatform {
    std::shared_ptr<BadgeService> badgeService;
    std::shared_ptr<DesktopSettings> desktopSettings;

    // The real ones of this session.
    static FinderIntegrationPlatform system();
};

// The state behind the badge-service and "Add to Plenko Board" rows of the settings window: whether the badge
// service runs with the desktop session (its autostart entry is in effect), and the ways to change that and to
// reach the keyboard shortcuts. It does not watch the system: its owner refreshes it when it wants an up-to-date
// value (when the section is shown, and whenever the application becomes active). Main thread only.
class FinderIntegration final : public QObject {
    Q_OBJECT
    Q_PROPERTY(
        bool isExtensionEnabled READ isExtensionEnabled WRITE setExtensionEnabled NOTIFY isExtensionEnabledChanged)
    Q_PROPERTY(bool servicesSettingsAvailable READ servicesSettingsAvailable CONSTANT)

public:
    // Reads whether the badge service is enabled now.
    explicit FinderIntegration(FinderIntegrationPlatform platform, QObject* parent = nullptr);
    ~FinderIntegration() override;

    bool isExtensionEnabled() const { return enabled; }
    // Notifies only when the value changes.
    void setExtensionEnabled(bool enabled);
    bool servicesSettingsAvailable() const { return true; }

    // Assigns isExtensionEnabled afresh from the session's autostart entries.
    void refresh();
    // "Turn On…": writes the user's autostart entry, starts the badge process when it is not running, and
    // refreshes, so that a failed write shows as still off.
    void turnOn();
    // "Manage…": the desktop's settings of the programs the session starts, else the autostart folder in the file
    // manager.
    void manage();
    // The desktop's keyboard-shortcut settings where it has known ones; otherwise nothing, silently.
    void openKeyboardShortcuts();

Q_SIGNALS:
    void isExtensionEnabledChanged();

private:
    const FinderIntegrationPlatform platform;
    bool enabled = false;
};

} // namespace plenko
