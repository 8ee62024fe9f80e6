#pragma once

class QAction;
class QMenuBar;

namespace plenko {

class AppModel;

// The menu bar's commands, built without showing anything, so that tests read them. quit is the
// application's one quit action, which every window carries so that Ctrl+Q works in each.
class PlenkoCommands {
public:
    PlenkoCommands() = delete;

    static void build(QMenuBar& menuBar, AppModel& app, QAction& quit);
};

} // namespace plenko
