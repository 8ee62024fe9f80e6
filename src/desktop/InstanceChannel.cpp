#include "desktop/InstanceChannel.h"

#include "desktop/InstanceLog.h"
#include "platform/PrivateDirectory.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace plenko {

namespace {

int milliseconds(const QDeadlineTimer& deadline)
{
    return int(std::clamp<qint64>(deadline.remainingTime(), 0, std::numeric_limits<int>::max()));
}

std::optional<sockaddr_un> addressOf(const QByteArray& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return std::nullopt;
    }
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()) + 1);
    return address;
}

struct Connection {
    enum class Kind {
        connected,
        nobody, // nothing listens: the socket file is missing, or is left from an instance that ended
        busy, // the instance's queue stayed full until the deadline
        failed,
    };
    Kind kind = Kind::failed;
    FileDescriptor socket;
};

// A plain blocking connect, which waits while the instance's queue is full for as long as its send timeout says.
Connection connectTo(const QByteArray& path, const QDeadlineTimer& deadline, uid_t user)
{
    const std::optional<sockaddr_un> address = addressOf(path);
    FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!address || !socket.isValid()) {
        qCWarning(instanceLog) << "could not reach the instance socket" << path << ::strerror(errno);
        return {};
    }
    // At least a millisecond: no timeout at all would wait for ever.
    const qint64 wait = std::max<qint64>(deadline.remainingTime(), 1);
    const timeval timeout {time_t(wait / 1000), suseconds_t(wait % 1000 * 1000)};
    if (::setsockopt(socket.get(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout) != 0) {
        qCWarning(instanceLog) << "could not bound the wait for the instance socket" << ::strerror(errno);
        return {};
    }
    int result = 0;
    do
        result = ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address);
    while (result != 0 && errno == EINTR && !deadline.hasExpired());
    if (result == 0) {
        if (InstanceChannel::peerUser(socket.get()) != user) {
            qCWarning(instanceLog) << "the instance socket" << path << "belongs to another user";
            return {};
        }
        return {Connection::Kind::connected, std::move(socket)};
    }
    switch (errno) {
    case ENOENT:
    case ECONNREFUSED:
        return {Connection::Kind::nobody, {}};
    case EAGAIN:
        return {Connection::Kind::busy, {}};
    default:
        qCWarning(instanceLog) << "could not reach the instance socket" << path << ::strerror(errno);
        return {};
    }
}

// Sends the framed request and waits for the one answer, both within the timeout. Then it shuts the connection
// before it reads what came: an answer the instance had sent by then is read all the same, and one it had not can no
// longer get through, so the instance acts on a request only when its answer was read.
std::optional<InstanceReply> exchange(
    const FileDescriptor& socket, const QByteArray& message, std::chrono::milliseconds timeout)
{
    const QDeadlineTimer deadline(timeout);
    FrameReader reader(InstanceMessage::maximumReplySize);
    // What came, added to the reader: the count read, 0 at the end, -1 with errno.
    const auto receive = [&](int flags) {
        char bytes[4096];
        const ssize_t count = ::recv(socket.get(), bytes, sizeof bytes, flags);
        if (count > 0)
            reader.append(QByteArray(bytes, qsizetype(count)));
        return count;
    };
    const auto retry = [] { return errno == EAGAIN || errno == EINTR; };
    qsizetype written = 0;
    bool open = ::fcntl(socket.get(), F_SETFL, ::fcntl(socket.get(), F_GETFL) | O_NONBLOCK) == 0;
    while (open && reader.status() == FrameReader::Status::incomplete && !deadline.hasExpired()) {
        pollfd events {socket.get(), short(written < message.size() ? POLLIN | POLLOUT : POLLIN), 0};
        const int ready = ::poll(&events, 1, milliseconds(deadline));
        if (ready < 0 && !retry())
            break;
        if (ready <= 0)
            continue;
        if (events.revents & POLLOUT) {
            const ssize_t sent
                = ::send(socket.get(), message.constData() + written, size_t(message.size() - written), MSG_NOSIGNAL);
            if (sent >= 0)
                written += qsizetype(sent);
            else if (!retry())
                open = false;
        }
        if (events.revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t count = receive(0);
            if (count == 0 || (count < 0 && !retry()))
                open = false;
        }
    }
    ::shutdown(socket.get(), SHUT_RDWR);
    while (reader.status() == FrameReader::Status::incomplete && receive(MSG_DONTWAIT) > 0) { }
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
    const std::optional<sockaddr_un> address = addressOf(path);
    if (!address)
        return {};
    FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.isValid())
        return {};
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0)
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

// The bytes of one connection's request, counted from the first that arrives until the request is answered, with
// those of every other.
class HeldBytes {
public:
    explicit HeldBytes(std::shared_ptr<qsizetype> total)
        : total(std::move(total))
    {
    }
    HeldBytes(const HeldBytes&) = delete;
    HeldBytes& operator=(const HeldBytes&) = delete;
    ~HeldBytes() { *total -= count; }

    // False when they would take all of them past the cap; nothing is counted then.
    bool take(qsizetype bytes)
    {
        if (*total + bytes > InstanceServer::maximumHeldBytes)
            return false;
        *total += bytes;
        count += bytes;
        return true;
    }

private:
    std::shared_ptr<qsizetype> total;
    qsizetype count = 0;
};

// One connection's request as it arrives.
struct Incoming {
    explicit Incoming(std::shared_ptr<qsizetype> total)
        : held(std::make_shared<HeldBytes>(std::move(total)))
    {
    }

    FrameReader reader {InstanceMessage::maximumRequestSize};
    std::shared_ptr<HeldBytes> held;
    bool handedOn = false;
};

} // namespace

InstanceResponder::InstanceResponder(QLocalSocket* socket, std::shared_ptr<void> held)
    : socket(socket)
    , held(std::move(held))
{
}

bool InstanceResponder::isWaiting() const
{
    return socket && socket->state() == QLocalSocket::ConnectedState;
}

bool InstanceResponder::reply(const InstanceReply& reply) const
{
    if (!isWaiting())
        return false;
    QByteArray message;
    try {
        message = InstanceMessage::frame(reply);
    } catch (const InstanceMessageError& error) {
        qCWarning(instanceLog) << error.description();
    }
    // Straight to the socket, past Qt's buffer, so that whether it got through is known now. The answer is small, and
    // the launch reads nothing else: it fits at once, or the launch has shut its end.
    const ssize_t sent = message.isEmpty() ? -1
                                           : ::send(int(socket->socketDescriptor()), message.constData(),
                                               size_t(message.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
    const bool delivered = sent == message.size();
    if (!delivered && !message.isEmpty())
        qCInfo(instanceLog) << "a launch stopped waiting before its answer came:" << ::strerror(errno);
    socket->abort();
    return delivered;
}

InstanceServer::InstanceServer(
    FileDescriptor listening, RuntimeLock lock, std::chrono::milliseconds readTimeout, uid_t user, QObject* parent)
    : QObject(parent)
    , lock(std::move(lock))
    , server(std::make_unique<QLocalServer>())
    , readTimeout(readTimeout)
    , user(user)
{
    sockaddr_un address {};
    socklen_t length = sizeof address;
    if (::getsockname(listening.get(), reinterpret_cast<sockaddr*>(&address), &length) == 0 && address.sun_path[0])
        socketPath = QByteArray(address.sun_path);
    connect(server.get(), &QLocalServer::newConnection, this, &InstanceServer::accept);
    // The server owns the descriptor from here on.
    if (!server->listen(qintptr(listening.release())))
        qCWarning(instanceLog) << "could not serve the instance socket" << server->errorString();
}

InstanceServer::~InstanceServer()
{
    // The file goes while the lock is still held, so that no launch can have put one of its own in its place.
    server.reset();
    if (!socketPath.isEmpty() && ::unlink(socketPath.constData()) != 0 && errno != ENOENT)
        qCWarning(instanceLog) << "could not remove the instance socket" << socketPath << ::strerror(errno);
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
        auto incoming = std::make_shared<Incoming>(held);
        auto* silence = new QTimer(socket);
        silence->setSingleShot(true);
        connect(silence, &QTimer::timeout, socket, [this, socket] {
            qCWarning(instanceLog) << "dropped a connection that sent no request in time";
            drop(socket);
        });
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket, incoming, silence] {
            const QByteArray bytes = socket->readAll();
            if (!incoming->held->take(bytes.size())) {
                qCWarning(instanceLog) << "dropped a connection: the requests not answered yet would hold more than"
                                       << maximumHeldBytes << "bytes";
                drop(socket);
                return;
            }
            switch (incoming->reader.append(bytes)) {
            case FrameReader::Status::incomplete:
                return;
            case FrameReader::Status::invalid:
                qCWarning(instanceLog) << "dropped a connection that sent no request of ours";
                drop(socket);
                return;
            case FrameReader::Status::complete:
                break;
            }
            if (incoming->handedOn)
                return;
            incoming->handedOn = true;
            silence->stop();
            std::optional<InstanceRequest> request;
            try {
                request = InstanceMessage::readRequest(incoming->reader.takePayload());
            } catch (const InstanceMessageError& error) {
                qCWarning(instanceLog) << error.description();
            }
            if (!request || !onRequest) {
                drop(socket);
                return;
            }
            onRequest(std::move(*request), InstanceResponder(socket, incoming->held));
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
    const QByteArray path = QFile::encodeName(directory + u'/' + socketName());
    const QDeadlineTimer deadline(timeouts.connect);
    for (;;) {
        Connection connection = connectTo(path, deadline, user);
        switch (connection.kind) {
        case Connection::Kind::connected: {
            Outcome outcome;
            outcome.role = Role::launch;
            outcome.reply = exchange(connection.socket, message, timeouts.reply);
            return outcome;
        }
        case Connection::Kind::failed:
            return {};
        case Connection::Kind::busy:
            break;
        case Connection::Kind::nobody: {
            RuntimeLock lock = RuntimeLock::tryTake(directory, lockName());
            if (lock.state() == RuntimeLock::State::unavailable) {
                qCWarning(instanceLog) << "could not take the instance lock in" << directory;
                return {};
            }
            if (!lock.isTaken())
                break; // an instance is starting or ending
            // Only the holder of the lock puts a socket here: one that is here is a dead instance's.
            if (::unlinkat(folder.get(), QFile::encodeName(socketName()).constData(), 0) != 0 && errno != ENOENT) {
                qCWarning(instanceLog) << "could not remove the stale socket" << path << ::strerror(errno);
                return {};
            }
            Outcome outcome;
            outcome.listening = listenAt(path);
            if (!outcome.listening.isValid()) {
                qCWarning(instanceLog) << "could not listen at" << path << ::strerror(errno);
                return {};
            }
            outcome.role = Role::instance;
            outcome.lock.emplace(std::move(lock));
            return outcome;
        }
        }
        if (deadline.hasExpired())
            break;
        // Whoever holds the lock without listening is about to listen or to let go.
        if (connection.kind == Connection::Kind::nobody)
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(10, milliseconds(deadline))));
    }
    qCWarning(instanceLog) << "the instance took no connection within" << timeouts.connect.count() << "ms";
    Outcome outcome;
    outcome.role = Role::launch;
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
