#pragma once

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>

#include <functional>
#include <memory>

namespace plenko {

// Tells when the system is about to sleep.
class SleepMonitor {
public:
    // Handed to the will-sleep handler: while any copy lives, the sleep waits (as long as the system lets
    // it); the last copy going lets it go on.
    class Delay {
    public:
        virtual ~Delay();
    };
    using Handler = std::function<void(std::shared_ptr<Delay>)>;

    virtual ~SleepMonitor();
    // Calls handler on the main thread each time the system is about to sleep, for the life of the
    // monitor. A later call replaces the handler.
    virtual void observeWillSleep(Handler handler) = 0;
};

// logind's PrepareForSleep on the system bus. It holds a delay inhibitor from the first observation on,
// hands it to the handler when sleep comes and takes a new one after waking, so that work done at the
// moment of sleep is done before the system sleeps. Without a system bus (or without logind) nothing
// happens and nothing fails.
class LogindSleepMonitor final : public QObject, public SleepMonitor {
    Q_OBJECT

public:
    explicit LogindSleepMonitor(QDBusConnection bus = QDBusConnection::systemBus(), QObject* parent = nullptr);
    ~LogindSleepMonitor() override;

    void observeWillSleep(Handler handler) override;

    // Whether an inhibitor is held now.
    bool holdsInhibitor() const { return bool(inhibitor); }

Q_SIGNALS:
    // An Inhibit call came back, with or without a descriptor.
    void inhibitorAnswered();

private Q_SLOTS:
    void prepareForSleep(bool start);

private:
    void takeInhibitor();

    QDBusConnection bus;
    Handler handler;
    bool listening = false;
    bool requesting = false;
    std::shared_ptr<Delay> inhibitor;
};

} // namespace plenko
