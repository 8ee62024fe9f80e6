/*
 * Assembles the board's platform from this system's own services and the two objects the caller
 * supplies.
 */
#include "board/BoardPlatform.h"

#include "desktop/Workspace.h"
#include "platform/ExtendedAttributes.h"
#include "platform/JsonPreferenceSuite.h"

namespace plenko {

BoardPlatform BoardPlatform::system(std::shared_ptr<OpenPanel> openPanel, std::shared_ptr<Pasteboard> pasteboard)
{
    // The clock and timeZone are not assigned below, so they keep the struct's defaults, systemNow
    // and the system time zone.
    BoardPlatform platform;
    platform.files = FilePlatform::system();
    platform.openPanel = std::move(openPanel);
    platform.workspace = std::make_shared<DesktopWorkspace>();
    platform.pasteboard = std::move(pasteboard);
    platform.preferences = std::make_shared<JsonPreferenceSuiteProvider>(JsonPreferenceSuiteProvider::system());
    platform.attributes = std::make_shared<LinuxExtendedAttributes>();
    return platform;
}

} // namespace plenko
