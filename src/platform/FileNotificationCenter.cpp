#include "platform/FileNotificationCenter.h"

#include "platform/Environment.h"
#include "platform/FileDescriptor.h"
#include "platform/PrivateDirectory.h"
#include "platform/SafeName.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <climits>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plenko {

namespace {

std::optional<QByteArray> encodedName(const QString& name)
{
    if (!isSafeFileName(name))
        return std::nullopt;
    QByteArray encoded = QFile::encodeName(name);
    if (encoded.size() > NAME_MAX)
        return std::nullopt;
    return encoded;
}

// Only a regular file with one link is signalled: anything else at the name was not made by a post, and
// a hard link would make the post reach a file elsewhere.
bool isSignalFile(const struct stat& info)
{
    return S_ISREG(info.st_mode) && info.st_nlink == 1;
}

int closeAfterWriting(FileDescriptor file)
{
    return ::close(file.release()) == 0 ? NotificationCenter::statusOk : NotificationCenter::statusFailed;
}

// Closing a file opened for writing is the event observers wait for. Nothing is written and nothing is
// truncated, and the file is looked at (without opening it) before it is opened for writing.
int announce(int directory, const QByteArray& file, const std::function<void()>& beforeOpening)
{
    // A post of another process may make the file between the two looks; the second one finds it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const FileDescriptor existing(::openat(directory, file.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!existing.isValid()) {
            if (errno != ENOENT)
                return NotificationCenter::statusFailed;
            FileDescriptor created(::openat(
                directory, file.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR));
            if (created.isValid())
                return closeAfterWriting(std::move(created));
            if (errno == EEXIST)
                continue;
            return NotificationCenter::statusFailed;
        }
        struct stat found { };
        if (::fstat(existing.get(), &found) != 0 || !isSignalFile(found))
            return NotificationCenter::statusFailed;
        if (beforeOpening)
            beforeOpening();
        FileDescriptor out(::openat(directory, file.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!out.isValid())
            return NotificationCenter::statusFailed;
        struct stat opened { };
        if (::fstat(out.get(), &opened) != 0 || opened.st_dev != found.st_dev || opened.st_ino != found.st_ino
            || !isSignalFile(opened))
            return NotificationCenter::statusFailed;
        return closeAfterWriting(std::move(out));
    }
    return NotificationCenter::statusFailed;
}

bool isUsableRuntimeDirectory(const QString& path)
{
    if (!QDir::isAbsolutePath(path))
        return false;
    const QByteArray encoded = QFile::encodeName(path);
    struct stat info { };
    return ::stat(encoded.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid()
        && ::access(encoded.constData(), W_OK | X_OK) == 0;
}

// One inotify instance per registration, so that ending it drops whatever it had already queued.
class FileRegistration final : public NotificationCenter::Registration {
public:
    static std::unique_ptr<FileRegistration> start(
        QByteArray directory, QByteArray name, NotificationCenter::Handler handler)
    {
        std::unique_ptr<FileRegistration> registration(
            new FileRegistration(std::move(directory), std::move(name), std::move(handler)));
        if (!registration->inotify.isValid() || !registration->watch())
            return nullptr;
        registration->notifier = std::make_unique<QSocketNotifier>(registration->inotify.get(), QSocketNotifier::Read);
        FileRegistration* self = registration.get();
        QObject::connect(
            self->notifier.get(), &QSocketNotifier::activated, self->notifier.get(), [self] { self->readEvents(); });
        return registration;
    }

private:
    FileRegistration(QByteArray directory, QByteArray name, NotificationCenter::Handler handler)
        : directory(std::move(directory))
        , name(std::move(name))
        , handler(std::make_shared<const NotificationCenter::Handler>(std::move(handler)))
        , inotify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
    }

    bool watch()
    {
        if (!openPrivateDirectory(directory).isValid())
            return false;
        return ::inotify_add_watch(inotify.get(), directory.constData(), IN_CLOSE_WRITE | IN_ONLYDIR | IN_DONT_FOLLOW)
            >= 0;
    }

    void readEvents()
    {
        bool posted = false;
        bool watchLost = false;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t length = ::read(inotify.get(), buffer, sizeof buffer);
            if (length < 0 && errno == EINTR)
                continue;
            if (length <= 0)
                break;
            for (const char* at = buffer; at < buffer + length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->mask & IN_Q_OVERFLOW)
                    posted = true; // events were dropped, ours may have been among them
                else if (event->mask & IN_IGNORED)
                    watchLost = true;
                else if (event->len > 0 && name == event->name)
                    posted = true;
                at += sizeof(inotify_event) + event->len;
            }
        }
        if (watchLost) {
            // The folder went away. Watch the new one, and report once, since a post may have made it
            // before the watch was back.
            watch();
            posted = true;
        }
        if (posted) {
            // Called last, through a copy: the handler may end this registration.
            const auto call = handler;
            (*call)();
        }
    }

    QByteArray directory;
    QByteArray name;
    std::shared_ptr<const NotificationCenter::Handler> handler;
    FileDescriptor inotify;
    std::unique_ptr<QSocketNotifier> notifier; // after inotify: it must go before the descriptor closes
};

} // namespace

FileNotificationCenter::FileNotificationCenter(QString directory)
    : path(std::move(directory))
{
}

FileNotificationCenter FileNotificationCenter::system()
{
    return FileNotificationCenter(directoryFor(ProcessEnvironment()));
}

QString FileNotificationCenter::directoryFor(const Environment& environment)
{
    const auto runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    if (runtime && isUsableRuntimeDirectory(*runtime))
        return QDir::cleanPath(*runtime + QStringLiteral("/plenko-notifications"));
    return QStringLiteral("/tmp/plenko-notifications-%1").arg(::geteuid());
}

int FileNotificationCenter::post(const QString& name)
{
    const auto file = encodedName(name);
    if (!file)
        return statusInvalidName;
    const FileDescriptor directory = openPrivateDirectory(QFile::encodeName(path));
    if (!directory.isValid())
        return statusFailed;
    return announce(directory.get(), *file, beforeOpening);
}

std::optional<QString> FileNotificationCenter::problem() const
{
    const PrivateDirectory directory = examinePrivateDirectory(QFile::encodeName(path));
    if (directory.descriptor.isValid())
        return std::nullopt;
    return QStringLiteral("The notification folder %1 is refused: %2.").arg(path, directory.refusal);
}

auto FileNotificationCenter::registerObserver(const QString& name, Handler handler) -> RegistrationResult
{
    const auto file = encodedName(name);
    if (!file)
        return {statusInvalidName, nullptr};
    // Without an event loop on this thread the handler could never be called.
    if (!handler || !QThread::currentThread()->eventDispatcher())
        return {statusFailed, nullptr};
    auto registration = FileRegistration::start(QFile::encodeName(path), *file, std::move(handler));
    if (!registration)
        return {statusFailed, nullptr};
    return {statusOk, std::move(registration)};
}

} // namespace plenko
