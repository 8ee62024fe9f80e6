/*
 * Keeps one timer label and one popup menu, shown by a tray item or by a corner button. New models
 * pass through followModels, which rebuilds the menu content, while changes within the content
 * pass through scheduleRefill. Both end in fillMenu, which empties the menu and builds it again.
 */
#include "app/widgets/MenuBarExtra.h"

#include "app/AppModel.h"
#include "app/widgets/StartupPlaceholder.h"
#include "time/widgets/TimerLabelButton.h"
#include "time/widgets/TimerMenuContent.h"
#include "time/widgets/TimerTrayItem.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

namespace plenko {

using namespace Qt::StringLiterals;

MenuBarExtra::MenuBarExtra(AppModel& appModel, bool trayAvailable, Actions menuActions, QObject* parent)
    : QObject(parent)
    , app(appModel)
    , actions(std::move(menuActions))
    , popup(std::make_unique<QMenu>())
{
    popup->setObjectName(u"menuBarExtra"_s);
    connect(popup.get(), &QMenu::aboutToShow, this, [this] { fillMenu(*popup); });
    connect(&app, &AppModel::timerChanged, this, &MenuBarExtra::followModels);
    connect(&app, &AppModel::boardChanged, this, &MenuBarExtra::followModels);
    followModels();
    if (!trayAvailable)
        return;
    // Made after followModels, so the tray item starts with a label and a menu that are already
    // filled.
    trayItem = new TimerTrayItem(timerLabel, *popup, this);
    trayItem->trayIcon().show();
}

MenuBarExtra::~MenuBarExtra()
{
    // The tray item shows the label and the menu, which go with this object's members.
    delete trayItem;
}

QSystemTrayIcon* MenuBarExtra::trayIcon() const
{
    return trayItem ? &trayItem->trayIcon() : nullptr;
}

void MenuBarExtra::followModels()
{
    timerLabel.setTimer(app.timer());
    content.reset();
    // The content needs both models; while either is missing it stays null and fillMenu shows the
    // disabled start-up entry.
    if (TimerModel* timer = app.timer(); timer && app.board()) {
        content = std::make_unique<TimerMenuContent>(*timer, *app.board(), raiseOpenWindows);
        connect(content.get(), &TimerMenuContent::changed, this, &MenuBarExtra::scheduleRefill);
    }
    fillMenu(*popup);
}

void MenuBarExtra::scheduleRefill()
{
    // Several changes before the event loop turns again lead to a single refill, because the flag
    // is cleared only when the timer fires.
    if (refillScheduled)
        return;
    refillScheduled = true;
    QTimer::singleShot(0, this, [this] {
        refillScheduled = false;
        fillMenu(*popup);
    });
}

void MenuBarExtra::fillMenu(QMenu& menu)
{
    // Clearing deletes the actions the menu owns, perhaps the one whose signal is being handled,
    // which is why scheduleRefill waits for the event loop.
    menu.clear();
    if (content) {
        content->fill(menu);
    } else {
        QAction* starting = menu.addAction(startupPlaceholderText());
        starting->setEnabled(false);
    }
    menu.addSeparator();
    // With a tray the board window may be closed while Plenko runs on: this brings it back.
    QAction* open = menu.addAction(tr("Open Board Window"));
    open->setObjectName(u"openBoardWindow"_s);
    // Each entry copies its function, so an empty one makes the entry do nothing when chosen.
    connect(open, &QAction::triggered, &menu, [open = actions.openBoardWindow] {
        if (open)
            open();
    });
    QAction* quit = menu.addAction(tr("Quit Plenko"));
    quit->setObjectName(u"quit"_s);
    connect(quit, &QAction::triggered, &menu, [quit = actions.quit] {
        if (quit)
            quit();
    });
}

QToolButton* MenuBarExtra::makeCornerButton(QWidget* parent)
{
    auto* button = new TimerLabelButton(timerLabel, *popup, parent);
    button->setObjectName(u"menuBarExtraButton"_s);
    return button;
}

} // namespace plenko
