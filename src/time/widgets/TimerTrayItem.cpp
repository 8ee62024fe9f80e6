#include "time/widgets/TimerTrayItem.h"

#include "time/widgets/TimerMenuLabel.h"
#include "widgets/PlatformColors.h"
#include "widgets/Symbols.h"

#include <QCursor>
#include <QGuiApplication>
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
        // A tray shows no text: while a session runs, the symbol is a recording light, which reads at a
        // glance on a light panel and a dark one alike.
        const bool running = label.clock().has_value();
        tray->setIcon(running ? Symbols::icon(symbol, platformColor(PlatformColor::red, QGuiApplication::palette()))
                              : Symbols::icon(symbol));
    }
    tray->setToolTip(label.toolTip());
}

} // namespace plenko
