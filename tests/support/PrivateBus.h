/*
 * Runs a dbus-daemon on a socket in a temporary folder, reads the address it prints, and opens
 * named connections to it until the destructor closes them and kills the daemon.
 */
#pragma once

#include "support/TempDir.h"

#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace plenko::test {

// A bus daemon of the test's own, standing in for the system or the session bus. Its address stays empty when no
// dbus-daemon is installed.
class PrivateBus {
public:
    PrivateBus()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return;
        const QString config = dir.writeFile(QStringLiteral("bus.conf"),
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig><type>session</type><listen>unix:path="
                + QFile::encodeName(dir.filePath(QStringLiteral("socket")))
                + "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\"/>"
                  "<allow receive_sender=\"*\"/><allow own=\"*\"/></policy></busconfig>\n");
        // Without forking, the daemon stays the direct child of process, so kill() in the
        // destructor reaches it.
        process.start(daemon,
            {QStringLiteral("--nofork"), QStringLiteral("--print-address"), QStringLiteral("--config-file=") + config});
        // Waits for the printed address; if the daemon fails to start or stays silent until the
        // timeout, address stays empty.
        if (process.waitForReadyRead(timeout))
            address = QString::fromUtf8(process.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        // Qt keeps connections by name for the whole process, so each name is released here,
        // before the daemon goes away.
        for (const QString& name : names)
            QDBusConnection::disconnectFromBus(name);
        process.kill();
        process.waitForFinished(timeout);
    }

    QDBusConnection connect(const QString& name)
    {
        names.append(name);
        return QDBusConnection::connectToBus(address, name);
    }

    QString address;

private:
    static constexpr int timeout = 10000; // milliseconds

    // Declared before process and so destroyed after it: the folder holds the daemon's
    // configuration and socket.
    TempDir dir;
    QProcess process;
    QStringList names;
};

} // namespace plenko::test
