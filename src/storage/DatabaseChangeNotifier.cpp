/*
 * Ties a notification name to a shared center, through which it posts, observes and reports
 * problems. Without a center, posting does nothing, and observing and asking for a problem give
 * empty results.
 */
#include "storage/DatabaseChangeNotifier.h"

namespace plenko {

DatabaseChangeNotifier::DatabaseChangeNotifier(QString name, std::shared_ptr<NotificationCenter> center)
    : name(std::move(name))
    , center(std::move(center))
{
}

QString DatabaseChangeNotifier::nameFor(const QString& identifier)
{
    return identifier + QStringLiteral(".databaseDidChange");
}

void DatabaseChangeNotifier::post() const
{
    if (center)
        center->post(name);
}

std::shared_ptr<DatabaseChangeNotifier::Observation> DatabaseChangeNotifier::observe(
    std::function<void()> handler) const
{
    if (!center)
        return nullptr;
    auto result = center->registerObserver(name, std::move(handler));
    // Checking the registration as well as the status means an Observation made here always starts
    // with a token to hold.
    if (result.status != NotificationCenter::statusOk || !result.registration)
        return nullptr;
    return std::make_shared<Observation>(std::move(result.registration));
}

std::optional<QString> DatabaseChangeNotifier::problem() const
{
    return center ? center->problem() : std::nullopt;
}

} // namespace plenko
