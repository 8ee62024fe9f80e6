#pragma once

#include "board/BoardModel.h"
#include "storage/CardStatus.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <array>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;

namespace plenko {

class AppModel;
class TimerModel;

// What the menu commands ask of the application's windows.
struct WindowActions {
    std::function<void()> showAnalytics;
    std::function<void()> showDiagnostics;
    std::function<void()> showSettings;
    // A request to quit, which the application delegate answers.
    std::function<void()> quit;
};

// The menu bar's commands over the application model: one set of actions, shared by the menus of every
// window, so that their shortcuts work in whichever window is active. The enabled states follow the
// models as they change, and a disabled item's shortcut does nothing. Menus are built without being shown,
// so that tests read them. Main thread only.
class PlenkoCommands final : public QObject {
    Q_OBJECT

public:
    enum class Command {
        addFolder,
        openInFileManager,
        settings,
        quit,
        refresh,
        projectsAndTags,
        analytics,
        diagnostics,
        moveToTop,
        moveUp,
        moveDown,
        moveToBottom,
        sortByPriority,
        startTimer,
        stopTimer,
    };

    PlenkoCommands(AppModel& app, WindowActions windows, QObject* parent = nullptr);
    ~PlenkoCommands() override;

    QAction& action(Command command) const;
    // The status submenu's items, in the order of the statuses.
    QAction& statusAction(CardStatus status) const;

    // Adds the File, View, Card and Timer menus to the menu bar; each menu bar has menus of its own over
    // the shared actions.
    void addMenus(QMenuBar& menuBar);

    // The commands whose action is taken at the click, on the selected card.
    void moveSelected(BoardModel::CardMove move) const;
    void setSelectedStatus(CardStatus status) const;

private:
    QAction* makeAction(Command command, const QString& text, const QString& name);
    void watchModels();
    void updateEnabledStates();

    AppModel& app;
    const WindowActions windows;
    std::array<QAction*, 15> actions {};
    std::array<QAction*, 4> statuses {};
    // The status submenu of each menu bar, enabled together.
    QList<QPointer<QMenu>> statusMenus;
    QPointer<BoardModel> watchedBoard;
    QPointer<TimerModel> watchedTimer;
};

} // namespace plenko
