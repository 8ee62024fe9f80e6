#pragma once

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

namespace plenko::test {

// Collects what one logging category writes while the capture lives; other messages go on as before.
class LogCapture {
public:
    explicit LogCapture(const char* category);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList messages() const;
    // True when a message holds every one of the texts.
    bool contains(const QStringList& texts) const;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QByteArray category;
    QtMessageHandler previous = nullptr;
    mutable QMutex mutex;
    QStringList captured;
};

} // namespace plenko::test
