#pragma once

#include "platform/NotificationCenter.h"

#include <functional>

namespace plenko {

class Environment;

// Notifications as files in a private folder: posting a name closes its file after opening it for
// writing (writing nothing, and only when it is a regular file with one link), and observers watch the
// folder with inotify. The folder is made on first use, mode 0700, and
// refused unless it is a real folder of this user that nobody else may enter. Names that are not one safe
// file name are refused.
class FileNotificationCenter final : public NotificationCenter {
public:
    explicit FileNotificationCenter(QString directory);

    // The center that every process of this user shares.
    static FileNotificationCenter system();
    // $XDG_RUNTIME_DIR/plenko-notifications when that folder is usable, otherwise
    // /tmp/plenko-notifications-<uid>.
    static QString directoryFor(const Environment& environment);

    const QString& directory() const { return path; }

    int post(const QString& name) override;
    RegistrationResult registerObserver(const QString& name, Handler handler) override;
    // Why the folder is refused ("The notification folder … is refused: it is a symbolic link."), after
    // making it when it is missing.
    std::optional<QString> problem() const override;

    // Called by a post between its look at the name's file and its opening of it, for tests that put
    // something else there meanwhile.
    void setBeforeOpening(std::function<void()> hook) { beforeOpening = std::move(hook); }

private:
    QString path;
    std::function<void()> beforeOpening;
};

} // namespace plenko
