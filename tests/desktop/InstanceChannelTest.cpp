#include "desktop/InstanceChannel.h"

#include "platform/RuntimeLock.h"
#include "support/TempDir.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QtCore/qtestsupport_core.h>
#include <QtEndian>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <optional>
#include <vector>

#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace plenko {
namespace {

using Role = InstanceChannel::Role;
using namespace std::chrono_literals;

constexpr int patience = 20000; // milliseconds; a bound against a hang only

// Runs the blocking work on another thread while this one keeps its event loop turning, as the instance's does.
template <typename Work>
auto whileServing(Work work) -> decltype(work())
{
    auto result = std::async(std::launch::async, std::move(work));
    EXPECT_TRUE(QTest::qWaitFor([&] { return result.wait_for(0s) == std::future_status::ready; }, patience));
    return result.get();
}

class InstanceChannelTest : public ::testing::Test {
protected:
    InstanceChannel::Outcome join(const InstanceRequest& request, uid_t user = ::geteuid())
    {
        return InstanceChannel::join(directory, request, timeouts, user);
    }
    // Becomes the instance and serves with the handler.
    std::unique_ptr<InstanceServer> serve(InstanceServer::Handler handler, uid_t user = ::geteuid())
    {
        InstanceChannel::Outcome outcome = join({});
        EXPECT_EQ(outcome.role, Role::instance);
        auto server = serverOf(outcome, user);
        server->setHandler(std::move(handler));
        return server;
    }
    // Serves the socket of the instance that the outcome made this process.
    std::unique_ptr<InstanceServer> serverOf(InstanceChannel::Outcome& instance, uid_t user = ::geteuid())
    {
        return std::make_unique<InstanceServer>(
            std::move(instance.listening), std::move(instance.lock.value()), timeouts.read, user);
    }
    QString socketPath() const { return directory + u'/' + InstanceChannel::socketName(); }

    test::TempDir temp;
    QString directory = temp.filePath(QStringLiteral("runtime"));
    InstanceChannel::Timeouts timeouts {5000ms, 5000ms, 5000ms};
};

TEST_F(InstanceChannelTest, TheFirstBecomesTheInstanceAndALaterLaunchHandsItsRequestOverIntact)
{
    QList<InstanceRequest> received;
    const auto server = serve([&](InstanceRequest request, InstanceResponder responder) {
        received.append(request);
        responder.reply(InstanceReply::failed(QStringLiteral("answered")));
    });
    struct stat info { };
    ASSERT_EQ(::lstat(QFile::encodeName(socketPath()).constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    const InstanceRequest request {QByteArrayLiteral("activation-token"),
        {QByteArrayLiteral("/home/ada/line\nbreak"), QByteArray("/home/ada/caf\xe9", 14)}};
    const InstanceChannel::Outcome launch = whileServing([&] { return join(request); });
    EXPECT_EQ(launch.role, Role::launch);
    EXPECT_EQ(launch.reply, InstanceReply::failed(QStringLiteral("answered")));
    EXPECT_EQ(received, QList<InstanceRequest> {request});
}

TEST_F(InstanceChannelTest, ASocketNobodyListensOnIsTakenOverAndTheInstanceTakesItsOwnAwayWhenItEnds)
{
    // What an instance that was killed leaves behind: the socket file, and nobody listening.
    {
        ASSERT_TRUE(QFileInfo::exists(directory) || QDir().mkpath(directory));
        QFile::setPermissions(directory, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        struct sockaddr_un address { };
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(socketPath());
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()) + 1);
        ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(socket);
    }
    {
        const auto server = serve([](InstanceRequest, InstanceResponder responder) { responder.reply({}); });
        EXPECT_EQ(whileServing([&] { return join({}); }).reply, InstanceReply::ok());
    }
    EXPECT_FALSE(QFileInfo::exists(socketPath()));

    // A plain file in its place is no instance either.
    QFile(socketPath()).open(QIODevice::WriteOnly);
    const auto server = serve([](InstanceRequest, InstanceResponder responder) { responder.reply({}); });
    EXPECT_EQ(whileServing([&] { return join({}); }).role, Role::launch);
}

TEST_F(InstanceChannelTest, TwoLaunchesAtOnceEndAsOneInstanceThatHoldsTheOthersRequest)
{
    const InstanceRequest first {{}, {QByteArrayLiteral("/first")}};
    const InstanceRequest second {{}, {QByteArrayLiteral("/second")}};
    auto a = std::async(std::launch::async, [&] { return join(first); });
    auto b = std::async(std::launch::async, [&] { return join(second); });

    // Whichever becomes the instance serves, on this thread, the one that did not.
    std::optional<InstanceChannel::Outcome> instance;
    std::unique_ptr<InstanceServer> server;
    QList<InstanceRequest> received;
    std::optional<InstanceChannel::Outcome> launch;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            for (auto* pending : {&a, &b}) {
                if (!pending->valid() || pending->wait_for(0s) != std::future_status::ready)
                    continue;
                InstanceChannel::Outcome outcome = pending->get();
                if (outcome.role == Role::instance) {
                    server = serverOf(outcome);
                    server->setHandler([&](InstanceRequest request, InstanceResponder responder) {
                        received.append(request);
                        responder.reply({});
                    });
                    instance.emplace(std::move(outcome));
                } else {
                    launch.emplace(std::move(outcome));
                }
            }
            return instance && launch;
        },
        patience));
    ASSERT_TRUE(instance && launch);
    EXPECT_EQ(launch->role, Role::launch);
    EXPECT_EQ(launch->reply, InstanceReply::ok());
    ASSERT_EQ(received.size(), 1);
    EXPECT_TRUE(received.first() == first || received.first() == second);
}

TEST_F(InstanceChannelTest, APeerThatSendsNothingOrSomethingElseIsDroppedWithoutHoldingUpOthers)
{
    timeouts.read = 2000ms; // long enough that the other launch is surely served first
    int served = 0;
    const auto server = serve([&](InstanceRequest, InstanceResponder responder) {
        ++served;
        responder.reply({});
    });

    const auto closedByInstance = [&](const QByteArray& sent) {
        return whileServing([&] {
            QLocalSocket peer;
            peer.connectToServer(socketPath());
            if (!peer.waitForConnected(patience))
                return false;
            if (!sent.isEmpty()) {
                peer.write(sent);
                peer.waitForBytesWritten(patience);
            }
            // The instance answers nothing and closes the connection.
            while (peer.waitForReadyRead(patience)) {
                if (!peer.readAll().isEmpty())
                    return false;
            }
            return peer.state() == QLocalSocket::UnconnectedState;
        });
    };
    EXPECT_TRUE(closedByInstance(QByteArrayLiteral("GET / HTTP/1.1\r\n\r\n")));
    QByteArray tooLarge = QByteArrayLiteral("PLNK");
    tooLarge.append(QByteArray::fromHex("7fffffff"));
    EXPECT_TRUE(closedByInstance(tooLarge));

    // A silent peer holds its connection open while another launch is served.
    std::atomic<bool> silentDropped = false;
    auto silent = std::async(std::launch::async, [&] {
        QLocalSocket peer;
        peer.connectToServer(socketPath());
        peer.waitForConnected(patience);
        while (peer.waitForReadyRead(patience))
            peer.readAll();
        silentDropped = true;
    });
    EXPECT_EQ(whileServing([&] { return join({{}, {QByteArrayLiteral("/folder")}}); }).reply, InstanceReply::ok());
    EXPECT_FALSE(silentDropped) << "served while the silent peer still waits";
    EXPECT_TRUE(QTest::qWaitFor([&] { return silentDropped.load(); }, patience));
    silent.get();
    EXPECT_EQ(served, 1);
}

TEST_F(InstanceChannelTest, BothEndsTalkOnlyToTheirOwnUser)
{
    const uid_t someoneElse = ::geteuid() + 1;
    {
        // An instance of someone else drops our request unanswered.
        const auto server
            = serve([](InstanceRequest, InstanceResponder responder) { responder.reply({}); }, someoneElse);
        const InstanceChannel::Outcome launch = whileServing([&] { return join({}); });
        EXPECT_EQ(launch.role, Role::launch);
        EXPECT_EQ(launch.reply, std::nullopt);
    }
    {
        // A launch that finds someone else's instance neither talks to it nor takes its place.
        const auto server = serve([](InstanceRequest, InstanceResponder responder) { responder.reply({}); });
        const InstanceChannel::Outcome launch = whileServing([&] { return join({}, someoneElse); });
        EXPECT_EQ(launch.role, Role::alone);
        EXPECT_TRUE(QFileInfo::exists(socketPath()));
    }

    // A folder others could reach is not used at all.
    const QString open = temp.makeFolder(QStringLiteral("open"));
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0755), 0);
    EXPECT_EQ(InstanceChannel::join(open, {}, timeouts).role, Role::alone);
    EXPECT_FALSE(QFileInfo::exists(open + u'/' + InstanceChannel::socketName()));
}

TEST_F(InstanceChannelTest, ALaunchWaitsForTheAnswerOnlySoLong)
{
    timeouts.reply = 200ms;
    std::optional<InstanceResponder> held;
    const auto server = serve([&](InstanceRequest, InstanceResponder responder) { held = responder; });

    const InstanceChannel::Outcome launch = whileServing([&] { return join({{}, {QByteArrayLiteral("/x")}}); });
    EXPECT_EQ(launch.role, Role::launch);
    EXPECT_EQ(launch.reply, std::nullopt);
    ASSERT_TRUE(held);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !held->isWaiting(); }, patience)) << "the launch has gone";
    held->reply({}); // and answering it now does nothing
}

TEST_F(InstanceChannelTest, ALaunchThatFindsTheInstanceLockHeldNeverBecomesASecondInstance)
{
    // An instance holds its lock from before it listens until after it has stopped listening: one that is starting
    // or ending is there, and nothing answers yet or any more.
    std::optional<RuntimeLock> held = RuntimeLock::tryTake(directory, InstanceChannel::lockName());
    ASSERT_TRUE(held->isTaken());
    timeouts.connect = 200ms;
    const InstanceChannel::Outcome launch = join({{}, {QByteArrayLiteral("/x")}});
    EXPECT_EQ(launch.role, Role::launch);
    EXPECT_EQ(launch.reply, std::nullopt) << "not ready";
    EXPECT_FALSE(QFileInfo::exists(socketPath()));

    // Once the lock is let go, a launch that is still trying becomes the instance.
    timeouts.connect = 20000ms;
    auto waiting = std::async(std::launch::async, [&] { return join({}); });
    held.reset();
    ASSERT_EQ(waiting.wait_for(std::chrono::milliseconds(patience)), std::future_status::ready);
    EXPECT_EQ(waiting.get().role, Role::instance);
    EXPECT_TRUE(QFileInfo::exists(socketPath()));
}

// A peer of this user, connected straight to the socket, that sends what it is given and then holds its connection.
class HoldingPeer {
public:
    explicit HoldingPeer(const QString& socketPath)
    {
        struct sockaddr_un address { };
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(socketPath);
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()) + 1);
        EXPECT_EQ(::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    }

    // Sends on another thread, while the instance reads; false when the instance cut it off.
    std::future<bool> send(QByteArray bytes)
    {
        return std::async(std::launch::async, [this, bytes] {
            for (qsizetype sent = 0; sent < bytes.size();) {
                const ssize_t count
                    = ::send(socket.get(), bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
                if (count < 0)
                    return false;
                sent += count;
            }
            return true;
        });
    }
    // The instance has read all that was sent.
    bool allRead() const
    {
        int unread = 0;
        return ::ioctl(socket.get(), SIOCOUTQ, &unread) == 0 && unread == 0;
    }
    bool closedByInstance() const
    {
        pollfd events {socket.get(), POLLIN, 0};
        if (::poll(&events, 1, 0) != 1)
            return false;
        char byte = 0;
        return (events.revents & (POLLHUP | POLLERR)) != 0
            || ::recv(socket.get(), &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0;
    }

private:
    FileDescriptor socket {::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)};
};

TEST_F(InstanceChannelTest, TheRequestsNotAnsweredYetHoldNoMoreThanTheCapTogether)
{
    timeouts.read = std::chrono::minutes(10); // the peers' silence is not what is tested here
    int served = 0;
    const auto server = serve([&](InstanceRequest, InstanceResponder responder) {
        ++served;
        responder.reply({});
    });

    // Each peer sends all of a large request but its last byte; two fit under the cap, three do not.
    const quint32 length = quint32(InstanceServer::maximumHeldBytes * 2 / 5);
    ASSERT_LE(qsizetype(length), InstanceMessage::maximumRequestSize);
    QByteArray unfinished(InstanceMessage::headerSize + qsizetype(length) - 1, 'x');
    std::memcpy(unfinished.data(), "PLNK", 4);
    qToBigEndian(length, unfinished.data() + 4);

    std::vector<std::unique_ptr<HoldingPeer>> peers;
    for (int index = 0; index < 3; ++index) {
        peers.push_back(std::make_unique<HoldingPeer>(socketPath()));
        HoldingPeer& peer = *peers.back();
        std::future<bool> sending = peer.send(unfinished);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return sending.wait_for(0s) == std::future_status::ready && (peer.allRead() || peer.closedByInstance());
            },
            patience));
        EXPECT_EQ(sending.get(), index < 2) << index;
    }
    EXPECT_FALSE(peers[0]->closedByInstance());
    EXPECT_FALSE(peers[1]->closedByInstance());
    EXPECT_TRUE(peers[2]->closedByInstance()) << "the third would take them past the cap";

    // A request of ordinary size still gets through beside the two.
    EXPECT_EQ(whileServing([&] { return join({{}, {QByteArrayLiteral("/folder")}}); }).reply, InstanceReply::ok());
    EXPECT_EQ(served, 1);
}

} // namespace
} // namespace plenko
