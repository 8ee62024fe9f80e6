#include "time/widgets/TimerTrayItem.h"

#include "time/widgets/TimerMenuLabel.h"
#include "widgets/Symbols.h"

#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>

namespace plenko {

TimerTrayItem::TimerTrayItem(TimerMenuLabel& timerLabel, QMenu& trayMenu, QObject* parent)
    : QObject(parent)
    , label(timerLabel)
    , menu(&trayMenu)
    , tray(new QSystemTrayIcon(this))
{
    tray->setContextMenu(&trayMenu);
    connect(tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // A left click opens the same menu as a right click.
        if (reason == QSystemTrayIcon::Trigger && menu)
            menu->popup(QCursor::pos());
    });
    connect(&label, &TimerMenuLabel::changed, this, &TimerTrayItem::refresh);
    refresh();
}

void TimerTrayItem::refresh()
{
    // The icon changes only with the running state; the tooltip follows every tick.
    if (const QString symbol = label.symbol(); symbol != shownSymbol) {
        shownSymbol = symbol;
        tray->setIcon(Symbols::icon(symbol));
    }
    tray->setToolTip(label.toolTip());
}

} // namespace plenko
