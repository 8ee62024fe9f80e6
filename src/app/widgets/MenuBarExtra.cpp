#include "app/widgets/MenuBarExtra.h"

#include "app/AppModel.h"
#include "app/widgets/StartupPlaceholder.h"
#include "board_views/Symbols.h"

#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QToolButton>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

// Slot of the timer's own menu (TimerMenuContent): the running session, the cards to start a timer on
// and "Show Plenko", over the timer and the board.
void addTimerMenuContent(QMenu&, TimerModel&, BoardModel&) { }

} // namespace

MenuBarExtra::MenuBarExtra(AppModel& appModel, bool trayAvailable, Actions menuActions, QObject* parent)
    : QObject(parent)
    , app(appModel)
    , actions(std::move(menuActions))
    , popup(std::make_unique<QMenu>())
{
    popup->setObjectName(u"menuBarExtra"_s);
    connect(popup.get(), &QMenu::aboutToShow, this, [this] { fillMenu(*popup); });
    fillMenu(*popup);
    if (!trayAvailable)
        return;
    tray = new QSystemTrayIcon(Symbols::icon(u"timer"_s), this);
    tray->setToolTip(u"Plenko"_s);
    tray->setContextMenu(popup.get());
    connect(tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // A left click opens the same menu as a right click.
        if (reason == QSystemTrayIcon::Trigger)
            popup->popup(QCursor::pos());
    });
    tray->show();
}

MenuBarExtra::~MenuBarExtra() = default;

void MenuBarExtra::fillMenu(QMenu& menu) const
{
    menu.clear();
    if (TimerModel* timer = app.timer(); timer && app.board()) {
        addTimerMenuContent(menu, *timer, *app.board());
    } else {
        QAction* starting = menu.addAction(startupPlaceholderText());
        starting->setEnabled(false);
    }
    if (!menu.isEmpty())
        menu.addSeparator();
    // With a tray the board window may be closed while Plenko runs on: this brings it back.
    QAction* open = menu.addAction(tr("Open Board Window"));
    open->setObjectName(u"openBoardWindow"_s);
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

QToolButton* MenuBarExtra::makeCornerButton(QWidget* parent) const
{
    auto* button = new QToolButton(parent);
    button->setObjectName(u"menuBarExtraButton"_s);
    button->setIcon(Symbols::icon(u"timer"_s));
    button->setToolTip(u"Plenko"_s);
    button->setAutoRaise(true);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setMenu(popup.get());
    return button;
}

} // namespace plenko
