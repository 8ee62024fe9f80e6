#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QMenu;
class QSystemTrayIcon;

namespace plenko {

class TimerMenuLabel;

// The timer's item in the desktop's tray, which shows an icon only: the label's symbol as its icon, in
// red while a session runs, its clock and name as the tooltip, and the menu on either click.
class TimerTrayItem final : public QObject {
    Q_OBJECT

public:
    // The label and the menu outlive the item.
    TimerTrayItem(TimerMenuLabel& label, QMenu& menu, QObject* parent = nullptr);

    QSystemTrayIcon& trayIcon() const { return *tray; }
    // The symbol the icon shows now.
    const QString& symbol() const { return shownSymbol; }

private:
    void refresh();

    TimerMenuLabel& label;
    const QPointer<QMenu> menu;
    QSystemTrayIcon* tray = nullptr;
    QString shownSymbol;
};

} // namespace plenko
