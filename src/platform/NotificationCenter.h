#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace plenko {

// Names that any process of the user may post and observe. A post carries no data: observers learn only
// that the name was posted since they last heard of it.
class NotificationCenter {
public:
    // Statuses of post and registerObserver: 0 is success, anything else a failure.
    static constexpr int statusOk = 0;
    static constexpr int statusInvalidName = 1;
    static constexpr int statusFailed = 2;

    using Handler = std::function<void()>;

    // An active registration; destroying it ends the registration, and its handler is not called again,
    // not even for posts that had already arrived. Destroy it on the thread that registered.
    class Registration {
    public:
        virtual ~Registration();
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;

    protected:
        Registration() = default;
    };

    struct RegistrationResult {
        int status = statusFailed;
        // Set exactly when status is statusOk.
        std::unique_ptr<Registration> registration;
    };

    virtual ~NotificationCenter();

    // Safe to call from any thread.
    virtual int post(const QString& name) = 0;

    // Calls handler on the calling thread's event loop each time any process posts name. Posts that
    // arrive close together may be delivered as one call, but after the last post at least one call
    // follows.
    virtual RegistrationResult registerObserver(const QString& name, Handler handler) = 0;

    // Why posting and observing cannot work at all just now, as a sentence for logs and diagnostics;
    // absent when nothing is known to stand in the way.
    virtual std::optional<QString> problem() const;
};

} // namespace plenko
