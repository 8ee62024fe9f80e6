#pragma once

#include "platform/FileDescriptor.h"
#include "platform/InstanceMessage.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace plenko {

// Answers one request; answering after the launch that asked has gone does nothing.
class InstanceResponder {
public:
    InstanceResponder() = default;
    explicit InstanceResponder(QLocalSocket* socket);

    // The launch still waits for the answer.
    bool isWaiting() const;
    // Sends the answer and closes the connection once it is written.
    void reply(const InstanceReply& reply) const;

private:
    QPointer<QLocalSocket> socket;
};

// The running instance's end of the socket, over the listening socket that InstanceChannel::join made. It takes
// connections of its own user only, reads one request from each without ever blocking (a peer that sends something
// else, too much, or nothing within the read timeout is dropped), and hands every request on. Main thread, with its
// event loop.
class InstanceServer final : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(InstanceRequest request, InstanceResponder responder)>;

    // Serves the socket whose file lies in the folder; connections that came since it began listening are taken too.
    InstanceServer(FileDescriptor listening, QString directory, std::chrono::milliseconds readTimeout,
        std::chrono::milliseconds lockTimeout, uid_t user, QObject* parent = nullptr);
    ~InstanceServer() override;

    // Requests that come before a handler is set are dropped.
    void setHandler(Handler handler) { onRequest = std::move(handler); }

private:
    void accept();
    void drop(QLocalSocket* socket);

    std::unique_ptr<QLocalServer> server;
    QString directory;
    std::chrono::milliseconds readTimeout;
    std::chrono::milliseconds lockTimeout;
    uid_t user;
    Handler onRequest;
};

// One running instance per user, met through a socket in the user's private runtime folder. A launch connects to
// it; when nothing listens there, the launch becomes the instance. The socket file is taken over only under the
// folder's lock, and only after a connection to it was refused, so that a launch never takes a live instance's
// name; two launches at once end as one instance and one launch that reached it. Both ends check that the other is
// of this user.
class InstanceChannel {
public:
    struct Timeouts {
        std::chrono::milliseconds connect {2000};
        // How long a launch waits for the instance's answer; the instance answers once it has started up.
        std::chrono::milliseconds reply {30000};
        std::chrono::milliseconds lock {5000};
        // How long the instance waits for a connected launch's request.
        std::chrono::milliseconds read {5000};
    };

    enum class Role {
        launch, // an instance answered (or should have): reply holds its answer
        instance, // this process is the instance: server listens
        alone, // the folder or the socket could not be used; this process runs without either
    };

    struct Outcome {
        Role role = Role::alone;
        // With launch: the answer, absent when none came in time.
        std::optional<InstanceReply> reply;
        // With instance: the socket, listening already, for an InstanceServer to serve once the event loop exists.
        FileDescriptor listening;
    };

    // Hands the request to the instance whose socket lies in the folder, or becomes that instance. It needs no
    // application object or event loop, so that a launch that hands over never starts one. user is the one both ends
    // must belong to. Throws InstanceMessageError when the request cannot be sent at all.
    static Outcome join(const QString& directory, const InstanceRequest& request, const Timeouts& timeouts, uid_t user);
    static Outcome join(const QString& directory, const InstanceRequest& request, const Timeouts& timeouts);

    static QString socketName() { return QStringLiteral("instance.socket"); }
    static QString lockName() { return QStringLiteral("instance.lock"); }
    // The user on the other end of a connected local socket.
    static std::optional<uid_t> peerUser(qintptr descriptor);
};

} // namespace plenko
