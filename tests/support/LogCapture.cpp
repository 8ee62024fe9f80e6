#include "support/LogCapture.h"

#include <QStringList>

#include <atomic>

namespace plenko::test {

namespace {

std::atomic<LogCapture*> current = nullptr;

} // namespace

LogCapture::LogCapture()
    : previous(qInstallMessageHandler(&LogCapture::handle))
{
    current = this;
}

LogCapture::~LogCapture()
{
    current = nullptr;
    qInstallMessageHandler(previous);
}

QStringList LogCapture::messages(const QString& category) const
{
    const QMutexLocker lock(&mutex);
    QStringList found;
    for (const auto& [from, message] : logged) {
        if (from == category)
            found.append(message);
    }
    return found;
}

void LogCapture::handle(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    LogCapture* capture = current;
    if (!capture)
        return;
    const QMutexLocker lock(&capture->mutex);
    capture->logged.append({QString::fromUtf8(context.category), message});
}

} // namespace plenko::test
