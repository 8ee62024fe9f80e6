#pragma once

#include "platform/Clock.h"
#include "storage/FilePlatform.h"

#include <QTimeZone>

#include <functional>
#include <memory>

namespace plenko {

class ExtendedAttributes;
class OpenPanel;
class Pasteboard;
class PreferenceSuiteProvider;
class Workspace;

// What the board reaches of the platform: the user's folders, the desktop's panels, file manager and
// clipboard, what its Finder tag mirror is built over, and the clock and calendar it reads. The mirror's
// two (preferences, attributes) are needed to build a board; the desktop services only where used.
struct BoardPlatform {
    FilePlatform files;
    std::shared_ptr<OpenPanel> openPanel;
    std::shared_ptr<Workspace> workspace;
    std::shared_ptr<Pasteboard> pasteboard;
    // Opens the App Group suite that holds the mirror switch.
    std::shared_ptr<const PreferenceSuiteProvider> preferences;
    // Where the folders' Finder tags live.
    std::shared_ptr<ExtendedAttributes> attributes;
    Clock clock = systemNow;
    // The user's time zone, asked each time a day boundary is needed so that a change of it is seen.
    std::function<QTimeZone()> timeZone = [] { return QTimeZone::systemTimeZone(); };

    // The real ones of this system, with the panel and clipboard that the views provide.
    static BoardPlatform system(std::shared_ptr<OpenPanel> openPanel, std::shared_ptr<Pasteboard> pasteboard);
};

} // namespace plenko
