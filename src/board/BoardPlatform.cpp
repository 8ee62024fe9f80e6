#include "board/BoardPlatform.h"

#include "platform/ExtendedAttributes.h"
#include "platform/JsonPreferenceSuite.h"
#include "platform/desktop/OpenPanel.h"
#include "platform/desktop/Pasteboard.h"
#include "platform/desktop/Workspace.h"

namespace plenko {

BoardPlatform BoardPlatform::system()
{
    BoardPlatform platform;
    platform.files = FilePlatform::system();
    platform.openPanel = std::make_shared<QtOpenPanel>();
    platform.workspace = std::make_shared<DesktopWorkspace>();
    platform.pasteboard = std::make_shared<ClipboardPasteboard>();
    platform.preferences = std::make_shared<JsonPreferenceSuiteProvider>(JsonPreferenceSuiteProvider::system());
    platform.attributes = std::make_shared<LinuxExtendedAttributes>();
    return platform;
}

} // namespace plenko
