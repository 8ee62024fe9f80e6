/*
 * Blocks the termination signals, collects them in a signalfd and reports them through received()
 * once listen() has been called. The constructor saves the thread's signal mask and the destructor
 * restores it, so both belong on the same thread. A negative descriptor marks that catching
 * failed.
 */
#include "platform/TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>

#include <sys/signalfd.h>
#include <unistd.h>

namespace plenko {

TerminationSignals::TerminationSignals()
{
    sigset_t caught {};
    sigemptyset(&caught);
    for (int number : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&caught, number);
    if (pthread_sigmask(SIG_BLOCK, &caught, &previousMask) != 0)
        return;
    descriptor = ::signalfd(-1, &caught, SFD_NONBLOCK | SFD_CLOEXEC);
    // Blocked signals that nobody reads would make the process impossible to end politely.
    if (descriptor < 0)
        pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    // The notifier watches the descriptor, so it must go before that is closed.
    notifier.reset();
    if (descriptor < 0)
        return;
    // Signals that came after the last read were answered already: the process is ending.
    takePending();
    ::close(descriptor);
    // Unblocking comes after the draining, since a signal still pending would act now, in the
    // middle of destruction.
    pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
}

bool TerminationSignals::listen()
{
    if (descriptor < 0)
        return false;
    // A repeated call keeps the first notifier, so nothing is reported twice.
    if (!notifier) {
        notifier = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
        connect(notifier.get(), &QSocketNotifier::activated, this, [this] {
            if (const int number = takePending())
                Q_EMIT received(number);
        });
    }
    return true;
}

int TerminationSignals::takePending()
{
    int last = 0;
    signalfd_siginfo info {};
    for (;;) {
        const ssize_t length = ::read(descriptor, &info, sizeof info);
        if (length < 0 && errno == EINTR)
            continue;
        // The descriptor does not block, so a read with nothing left fails and ends the loop.
        // Several pending signals thus lead to one received().
        if (length != static_cast<ssize_t>(sizeof info))
            return last;
        last = static_cast<int>(info.ssi_signo);
    }
}

} // namespace plenko
