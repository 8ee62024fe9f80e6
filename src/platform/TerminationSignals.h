#pragma once

#include <QObject>

#include <memory>

#include <signal.h>

class QSocketNotifier;

namespace plenko {

// Turns SIGTERM, SIGINT and SIGHUP into the received() signal on the event loop, so that the process
// ends through its destructors. The signals are blocked and read from a signalfd; create this before
// any other thread starts, since threads inherit the blocked set and a thread without it would let such
// a signal kill the process outright.
class TerminationSignals final : public QObject {
    Q_OBJECT

public:
    TerminationSignals();
    ~TerminationSignals() override;

    // Starts reporting on the calling thread's event loop; false when the signals cannot be caught
    // (they then keep their default action).
    bool listen();

Q_SIGNALS:
    void received(int signalNumber);

private:
    // Reads every signal that arrived: the number of the last, or 0 when none did.
    int takePending();

    sigset_t previousMask {};
    int descriptor = -1;
    std::unique_ptr<QSocketNotifier> notifier;
};

} // namespace plenko
