#pragma once

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <utility>

namespace plenko::test {

// Collects what the process logs while it lives (Qt has one message handler per process); what is
// logged goes nowhere else meanwhile.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The messages of one category, in order; any thread may log meanwhile.
    QStringList messages(const QString& category) const;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    mutable QMutex mutex;
    QList<std::pair<QString, QString>> logged; // category, message
    QtMessageHandler previous = nullptr;
};

} // namespace plenko::test
