/*
 * In-memory doubles for the badge service and the desktop settings, which count or record calls
 * and answer as their public flags say. The struct at the end creates one of each and hands the
 * same shared objects to every bundle it builds, so a test can still change flags and read
 * counters after passing the bundle on.
 */
#pragma once

#include "desktop/DesktopSettings.h"
#include "finder/FinderIntegration.h"
#include "platform/BadgeService.h"
#include "platform/PlatformError.h"

#include <QStringList>

#include <memory>

namespace plenko::test {

// The badge service's state in memory: enabling switches it on unless told to fail, starting makes it run.
class FakeBadgeService final : public BadgeService {
public:
    bool enabled = false;
    bool running = false;
    bool enableFails = false;
    bool startFails = false;
    int enables = 0;
    int starts = 0;

    bool isEnabled() const override { return enabled; }
    void enable() override
    {
        // Counted before the throw, so failed attempts show in enables too, while enabled keeps
        // its earlier value.
        ++enables;
        if (enableFails)
            throw PlatformError(28, QStringLiteral("No space left on device"));
        enabled = true;
    }
    bool isRunning() const override { return running; }
    bool start() override
    {
        ++starts;
        // A failed start also clears running, even if an earlier start had set it.
        running = !startFails;
        return running;
    }
    QString autostartDirectory() const override { return QStringLiteral("/home/ada/.config/autostart"); }
};

// Records what was opened; opens whatever it is asked to unless told otherwise.
class FakeDesktopSettings final : public DesktopSettings {
public:
    QStringList autostartFolders;
    int keyboardShortcuts = 0;
    bool opens = true;

    bool openAutostartSettings(const QString& folder) override
    {
        // The folder is recorded even when opens is false and the call reports failure.
        autostartFolders.append(folder);
        return opens;
    }
    bool openKeyboardShortcuts() override
    {
        ++keyboardShortcuts;
        return opens;
    }
};

struct FakeFinderIntegrationPlatform {
    std::shared_ptr<FakeBadgeService> badgeService = std::make_shared<FakeBadgeService>();
    std::shared_ptr<FakeDesktopSettings> desktopSettings = std::make_shared<FakeDesktopSettings>();

    FinderIntegrationPlatform platform() const { return FinderIntegrationPlatform {badgeService, desktopSettings}; }
};

} // namespace plenko::test
