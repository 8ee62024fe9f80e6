#pragma once

#include "platform/FileDescriptor.h"
#include "platform/InstanceMessage.h"
#include "platform/RuntimeLock.h"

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
    // held keeps the request's bytes counted until the last copy goes.
    InstanceResponder(QLocalSocket* socket, std::shared_ptr<void> held);

    // The launch still waits for the answer.
    bool isWaiting() const;
    // Sends the answer and closes the connection; true when the launch has it. A launch that stopped waiting has shut
    // its end, so that an answer cannot reach it after it has told its caller that none came.
    bool reply(const InstanceReply& reply) const;

private:
    QPointer<QLocalSocket> socket;
    std::shared_ptr<void> held;
};

// The running instance's end of the socket, over the listening socket that InstanceChannel::join made. It takes
// connections of its own user only, reads one request from each without ever blocking (a peer that sends something
// else, too much, or nothing within the read timeout is dropped), and hands every request on. The requests not yet
// answered may hold maximumHeldBytes together; a connection whose bytes would pass that is dropped. Main thread, with
// its event loop.
class InstanceServer final : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(InstanceRequest request, InstanceResponder responder)>;

    // Two of the largest requests.
    static constexpr qsizetype maximumHeldBytes
        = 2 * (InstanceMessage::headerSize + InstanceMessage::maximumRequestSize);

    // Serves the socket, holding the instance lock until the socket file is gone again; connections that came since
    // it began listening are taken too.
    InstanceServer(FileDescriptor listening, RuntimeLock lock, std::chrono::milliseconds readTimeout, uid_t user,
        QObject* parent = nullptr);
    ~InstanceServer() override;

    // Requests that come before a handler is set are dropped.
    void setHandler(Handler handler) { onRequest = std::move(handler); }

private:
    void accept();
    void drop(QLocalSocket* socket);

    RuntimeLock lock;
    std::unique_ptr<QLocalServer> server;
    QByteArray socketPath;
    std::chrono::milliseconds readTimeout;
    uid_t user;
    std::shared_ptr<qsizetype> held = std::make_shared<qsizetype>(0);
    Handler onRequest;
};

// One running instance per user, met through a socket in the user's private runtime folder. The instance holds the
// folder's instance lock from before it listens until its socket file is gone; only the holder of the lock puts a
// socket there, so a launch never takes a live instance's place. A launch connects; when nothing listens and it gets
// the lock, it becomes the instance. When the lock is held (an instance starting or ending) or the instance's queue is
// full (it is stopped or busy), it tries again within the connect timeout and then gives up with no answer. Two
// launches at once end as one instance and one launch that reached it. Both ends check that the other is of this
// user.
class InstanceChannel {
public:
    struct Timeouts {
        // How long a launch tries to reach the instance.
        std::chrono::milliseconds connect {20000};
        // How long a launch waits for the instance's answer; the instance answers once it has started up.
        std::chrono::milliseconds reply {30000};
        // How long the instance waits for a connected launch's request.
        std::chrono::milliseconds read {5000};
    };

    enum class Role {
        launch, // an instance is there: reply holds its answer, none when it gave none in time
        instance, // this process is the instance: listening and lock are for an InstanceServer
        alone, // the folder or the socket could not be used; this process runs without either
    };

    struct Outcome {
        Role role = Role::alone;
        // With launch: the answer, absent when none came in time.
        std::optional<InstanceReply> reply;
        // With instance: the socket, listening already, for an InstanceServer to serve once the event loop exists,
        // and the lock it is to hold.
        FileDescriptor listening;
        std::optional<RuntimeLock> lock;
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
