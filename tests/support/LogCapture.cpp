/*
 * Diverts one category's messages into a list by installing a Qt message handler for as long as
 * the capture lives. The handler appends matching messages under the capture's mutex and passes
 * the rest to the handler it replaced, or to stderr when there is none.
 */
#include "support/LogCapture.h"

#include <QMutexLocker>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace plenko::test {

namespace {

// Qt's message handler is a plain function: it finds the capture through this.
std::atomic<LogCapture*> active {nullptr};

} // namespace

LogCapture::LogCapture(const char* category)
    : category(category)
{
    // Set before the handler is installed, so that the first message already finds the capture.
    active = this;
    previous = qInstallMessageHandler(&LogCapture::handle);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(previous);
    active = nullptr;
}

QStringList LogCapture::messages() const
{
    const QMutexLocker lock(&mutex);
    return captured;
}

bool LogCapture::contains(const QStringList& texts) const
{
    // Searches a copy, without holding the mutex. With no texts, any captured message matches, but
    // an empty capture still gives false.
    for (const QString& message : messages()) {
        if (std::all_of(texts.begin(), texts.end(), [&](const QString& text) { return message.contains(text); }))
            return true;
    }
    return false;
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    LogCapture* capture = active;
    if (capture && context.category && capture->category == context.category) {
        const QMutexLocker lock(&capture->mutex);
        capture->captured.append(message);
        return;
    }
    if (capture && capture->previous)
        capture->previous(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace plenko::test
