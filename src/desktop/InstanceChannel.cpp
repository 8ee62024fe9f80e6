#include "desktop/InstanceChannel.h"

#include "platform/PrivateDirectory.h"
#include "platform/RuntimeLock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace plenko {

namespace {

Q_LOGGING_CATEGORY(instanceLog, "plenko.app.instance")

int milliseconds(const QDeadlineTimer& deadline)
{
    return int(std::clamp<qint64>(deadline.remainingTime(), 0, std::numeric_limits<int>::max()));
}

struct Connection {
    enum class Kind {
        connected,
        stale, // nobody listens: the socket file is missing, or is left from an instance that ended
        failed,
    };
    Kind kind = Kind::failed;
    std::unique_ptr<QLocalSocket> socket;
};

Connection connectTo(const QString& path, std::chrono::milliseconds timeout, uid_t user)
{
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(path);
    if (socket->waitForConnected(int(timeout.count()))) {
        if (InstanceChannel::peerUser(socket->socketDescriptor()) != user) {
            qCWarning(instanceLog) << "the instance socket" << path << "belongs to another user";
            socket->abort();
            return {};
        }
        return {Connection::Kind::connected, std::move(socket)};
    }
    switch (socket->error()) {
    case QLocalSocket::ServerNotFoundError:
    case QLocalSocket::ConnectionRefusedError:
        return {Connection::Kind::stale, nullptr};
    default:
        qCWarning(instanceLog) << "could not reach the instance socket" << path << socket->errorString();
        return {};
    }
}

// Sends the framed request and waits for the one answer, both within the timeout.
std::optional<InstanceReply> exchange(
    QLocalSocket& socket, const QByteArray& message, std::chrono::milliseconds timeout)
{
    const QDeadlineTimer deadline(timeout);
    socket.write(message);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(milliseconds(deadline)))
            return std::nullopt;
    }
    FrameReader reader(InstanceMessage::maximumReplySize);
    while (reader.status() == FrameReader::Status::incomplete) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(milliseconds(deadline)))
            return std::nullopt;
        reader.append(socket.readAll());
    }
    if (reader.status() != FrameReader::Status::complete)
        return std::nullopt;
    try {
        return InstanceMessage::readReply(reader.payload());
    } catch (const InstanceMessageError& error) {
        qCWarning(instanceLog) << error.description();
        return std::nullopt;
    }
}

// Binds and listens by hand, so that no event loop is needed yet; connections wait in the backlog until one serves.
FileDescriptor listenAt(const QByteArray& path)
{
    struct sockaddr_un address { };
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return {};
    }
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()) + 1);
    FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.isValid())
        return {};
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return {};
    // Its user only, as the folder around it already is.
    if (::chmod(path.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(socket.get(), 64) != 0) {
        const int error = errno;
        ::unlink(path.constData());
        errno = error;
        return {};
    }
    return socket;
}

} // namespace

InstanceResponder::InstanceResponder(QLocalSocket* socket)
    : socket(socket)
{
}

bool InstanceResponder::isWaiting() const
{
    return socket && socket->state() == QLocalSocket::ConnectedState;
}

void InstanceResponder::reply(const InstanceReply& reply) const
{
    if (!isWaiting())
        return;
    try {
        socket->write(InstanceMessage::frame(reply));
    } catch (const InstanceMessageError& error) {
        qCWarning(instanceLog) << error.description();
    }
    // Written before the connection closes.
    socket->disconnectFromServer();
}

InstanceServer::InstanceServer(FileDescriptor listening, QString directory, std::chrono::milliseconds readTimeout,
    std::chrono::milliseconds lockTimeout, uid_t user, QObject* parent)
    : QObject(parent)
    , server(std::make_unique<QLocalServer>())
    , directory(std::move(directory))
    , readTimeout(readTimeout)
    , lockTimeout(lockTimeout)
    , user(user)
{
    connect(server.get(), &QLocalServer::newConnection, this, &InstanceServer::accept);
    // The server owns the descriptor from here on, and removes the socket file when it closes.
    if (!server->listen(qintptr(listening.release())))
        qCWarning(instanceLog) << "could not serve the instance socket" << server->errorString();
}

InstanceServer::~InstanceServer()
{
    // Under the lock, so that the socket file this removes cannot be one that a launch has just put in its place.
    const RuntimeLock lock = RuntimeLock::take(directory, InstanceChannel::lockName(), lockTimeout);
    server.reset();
}

void InstanceServer::accept()
{
    while (QLocalSocket* socket = server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (InstanceChannel::peerUser(socket->socketDescriptor()) != user) {
            qCWarning(instanceLog) << "dropped a connection from another user";
            drop(socket);
            continue;
        }
        auto reader = std::make_shared<FrameReader>(InstanceMessage::maximumRequestSize);
        auto* silence = new QTimer(socket);
        silence->setSingleShot(true);
        connect(silence, &QTimer::timeout, socket, [this, socket] {
            qCWarning(instanceLog) << "dropped a connection that sent no request in time";
            drop(socket);
        });
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket, reader, silence] {
            switch (reader->append(socket->readAll())) {
            case FrameReader::Status::incomplete:
                return;
            case FrameReader::Status::invalid:
                qCWarning(instanceLog) << "dropped a connection that sent no request of ours";
                drop(socket);
                return;
            case FrameReader::Status::complete:
                break;
            }
            if (!silence->isActive())
                return; // handed on already
            silence->stop();
            std::optional<InstanceRequest> request;
            try {
                request = InstanceMessage::readRequest(reader->payload());
            } catch (const InstanceMessageError& error) {
                qCWarning(instanceLog) << error.description();
            }
            if (!request || !onRequest) {
                drop(socket);
                return;
            }
            onRequest(std::move(*request), InstanceResponder(socket));
        });
        silence->start(readTimeout);
    }
}

void InstanceServer::drop(QLocalSocket* socket)
{
    socket->abort();
    socket->deleteLater();
}

InstanceChannel::Outcome InstanceChannel::join(
    const QString& directory, const InstanceRequest& request, const Timeouts& timeouts, uid_t user)
{
    const QByteArray message = InstanceMessage::frame(request);
    const FileDescriptor folder = openPrivateDirectory(QFile::encodeName(directory));
    if (!folder.isValid()) {
        qCWarning(instanceLog) << "the runtime folder" << directory << "is not private; running without the socket";
        return {};
    }
    const QString path = directory + u'/' + socketName();

    Connection connection = connectTo(path, timeouts.connect, user);
    if (connection.kind == Connection::Kind::stale) {
        const RuntimeLock lock = RuntimeLock::take(directory, lockName(), timeouts.lock);
        if (!lock.isTaken()) {
            qCWarning(instanceLog) << "could not take the instance lock in" << directory;
            return {};
        }
        // Another launch may have become the instance while this one waited for the lock.
        connection = connectTo(path, timeouts.connect, user);
        if (connection.kind == Connection::Kind::stale) {
            if (::unlinkat(folder.get(), QFile::encodeName(socketName()).constData(), 0) != 0 && errno != ENOENT) {
                qCWarning(instanceLog) << "could not remove the stale socket" << path << ::strerror(errno);
                return {};
            }
            Outcome outcome;
            outcome.listening = listenAt(QFile::encodeName(path));
            if (!outcome.listening.isValid()) {
                qCWarning(instanceLog) << "could not listen at" << path << ::strerror(errno);
                return {};
            }
            outcome.role = Role::instance;
            return outcome;
        }
    }
    if (connection.kind != Connection::Kind::connected)
        return {};
    Outcome outcome;
    outcome.role = Role::launch;
    outcome.reply = exchange(*connection.socket, message, timeouts.reply);
    return outcome;
}

InstanceChannel::Outcome InstanceChannel::join(
    const QString& directory, const InstanceRequest& request, const Timeouts& timeouts)
{
    return join(directory, request, timeouts, ::geteuid());
}

std::optional<uid_t> InstanceChannel::peerUser(qintptr descriptor)
{
    struct ucred credentials { };
    socklen_t length = sizeof credentials;
    if (descriptor < 0 || ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0
        || length != sizeof credentials)
        return std::nullopt;
    return credentials.uid;
}

} // namespace plenko
