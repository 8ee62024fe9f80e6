#pragma once

#include "platform/NotificationCenter.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace plenko {

// The cross-process announcement that the database changed: the application posts it after its writes,
// and the badge extension and the diagnostics window observe it.
struct DatabaseChangeNotifier {
    // Keeps a registration active while it lives; the last reference going ends it.
    class Observation {
    public:
        explicit Observation(std::unique_ptr<NotificationCenter::Registration> token)
            : token(std::move(token))
        {
        }
        Observation(const Observation&) = delete;
        Observation& operator=(const Observation&) = delete;

        const std::unique_ptr<NotificationCenter::Registration> token;
    };

    DatabaseChangeNotifier(QString name, std::shared_ptr<NotificationCenter> center);

    // The name that the application and the extension both form from the App Group identifier.
    static QString nameFor(const QString& identifier);

    // Whether posting worked is not looked at: nobody may be listening anyway.
    void post() const;

    // Calls handler on the calling thread's event loop each time any process posts the name; nothing
    // when the registration fails. Release the observation on the same thread.
    std::shared_ptr<Observation> observe(std::function<void()> handler) const;

    // Why the notification can be neither posted nor observed just now; absent when nothing is known to
    // stand in the way, or without a center.
    std::optional<QString> problem() const;

    QString name;
    std::shared_ptr<NotificationCenter> center;
};

} // namespace plenko
