#pragma once

#include "platform/NotificationCenter.h"

#include <QStringList>

#include <memory>

namespace plenko::test {

// An in-process center: it records posts without delivering them, and tests deliver by hand.
class FakeNotificationCenter final : public NotificationCenter {
public:
    FakeNotificationCenter();

    int post(const QString& name) override;
    RegistrationResult registerObserver(const QString& name, Handler handler) override;
    std::optional<QString> problem() const override;

    // Calls the handler of every live registration for name, on the calling thread.
    void deliver(const QString& name);

    // Every name posted so far, in order, refused posts included.
    QStringList posts() const;
    int observerCount(const QString& name) const;

    // What post and registerObserver answer from now on (statusOk at first).
    void setPostStatus(int status);
    void setRegistrationStatus(int status);
    // What problem answers from now on (absent at first).
    void setProblem(std::optional<QString> problem);

private:
    struct State;
    std::shared_ptr<State> state;
};

} // namespace plenko::test
