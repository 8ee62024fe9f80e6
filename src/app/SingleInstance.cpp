/*
 * Reads the command line into a request, hands it to a running instance or becomes that instance,
 * and then serves requests in order. handOver has to run before serve, because it stores the
 * listening socket and the lock that serve moves into the server. Requests from the server and
 * this launch's own both enter through take: those without items are answered at once, the others
 * join a queue that one coroutine drains while the model has a provider. Replies go back through
 * the responder; errors of this launch's own request go to standard error and the notifier.
 */
#include "app/SingleInstance.h"

#include "app/AppModel.h"
#include "desktop/DesktopApplication.h"
#include "desktop/InstanceLog.h"
#include "finder/QuickActionProvider.h"
#include "platform/Environment.h"
#include "platform/FileNotificationCenter.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <unistd.h>

#include <qcoro/qcorofuture.h>

namespace plenko {

namespace {

QByteArray currentDirectory()
{
    // Raw bytes: the folder's name need not be UTF-8.
    std::unique_ptr<char, decltype(&std::free)> path(::getcwd(nullptr, 0), &std::free);
    // getcwd fails when, for instance, the folder has been deleted; the empty result makes
    // absoluteItem leave relative names as given.
    return path ? QByteArray(path.get()) : QByteArray();
}

bool isUri(const QByteArray& argument)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    // Latin-1 maps each byte to one character, so a name in any encoding can be matched.
    return scheme.match(QString::fromLatin1(argument.left(64))).hasMatch();
}

// Adds a slash only where one is missing, so "/" and "a" give "/a". Without parts the base comes
// back unchanged, which is how the argument "." becomes the working folder.
QByteArray joined(QByteArray base, const QByteArrayList& parts)
{
    for (const QByteArray& part : parts) {
        if (!base.endsWith('/'))
            base.append('/');
        base.append(part);
    }
    return base;
}

void writeToStandardError(const QString& text)
{
    std::fputs(text.toLocal8Bit().append('\n').constData(), stderr);
    std::fflush(stderr);
}

// Qt's own options, as QGuiApplication and QApplication read them (with one dash or two), and whether each takes a
// value: the next argument, or what follows "=".
struct QtOption {
    QByteArrayView name;
    bool takesValue;
};
constexpr QtOption qtOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qmljsdebugger", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"session", true},
    {"display", true},
    {"geometry", true},
    {"style", true},
    {"stylesheet", true},
    {"reverse", false},
    {"widgetcount", false},
};

// Returns an entry of the static table, or null when the argument is not one of Qt's options.
const QtOption* qtOption(QByteArrayView argument)
{
    if (!argument.startsWith('-'))
        return nullptr;
    argument = argument.sliced(argument.startsWith("--") ? 2 : 1);
    for (const QtOption& option : qtOptions) {
        // The size test keeps the index in range. "-style=x" matches "style", while
        // "-stylesheet=x" passes over it because the next character is "s", not "=". An option
        // without a value matches only its bare name, so "-reverse=1" is not recognised.
        if (argument == option.name
            || (option.takesValue && argument.startsWith(option.name) && argument.size() > option.name.size()
                && argument[option.name.size()] == '='))
            return &option;
    }
    return nullptr;
}

} // namespace

// Arguments are judged from left to right and the first decisive one ends the reading: an unknown
// option before --help is refused, one after it is never looked at.
SingleInstance::Launch SingleInstance::Launch::fromCommandLine(
    int argc, const char* const* argv, const QByteArray& workingDirectory, const Environment& environment)
{
    Launch launch;
    launch.qtArgumentCount = argc;
    for (int index = 1; index < argc; ++index) {
        const QByteArrayView argument(argv[index]);
        if (argument == "--add") {
            launch.adding = true;
            // The count equals the index of --add: in "plenko -style fusion --add a b" it is 3,
            // covering the program name, the option and its value, and the items are a and b.
            launch.qtArgumentCount = index;
            for (int item = index + 1; item < argc; ++item)
                launch.request.items.append(absoluteItem(QByteArray(argv[item]), workingDirectory));
            break;
        }
        if (argument == "--help" || argument == "-h") {
            launch.command = Command::help;
            return launch;
        }
        if (argument == "--version") {
            launch.command = Command::version;
            return launch;
        }
        if (const QtOption* option = qtOption(argument)) {
            // Skips the value so that it is not judged as an argument itself. When the option
            // comes last, the index passes argc and the loop just ends.
            if (option->takesValue && !argument.contains('='))
                ++index;
            continue;
        }
        launch.command = Command::refused;
        launch.refusal = (argument.startsWith('-') ? QStringLiteral("plenko: unknown option %1 (see plenko --help)")
                                                   : QStringLiteral("plenko: unexpected argument %1; folders to add "
                                                                    "come after --add (see plenko --help)"))
                             .arg(QString::fromLocal8Bit(argument));
        return launch;
    }
    // Wayland's token first; the X11 startup identifier plays the same part there.
    for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
        const QByteArray token = environment.value(QString::fromLatin1(name)).value_or(QString()).toUtf8();
        // A token that is empty or not usable does not end the search; the next variable is tried.
        if (!token.isEmpty() && InstanceMessage::isUsableToken(token)) {
            launch.request.activationToken = token;
            break;
        }
    }
    return launch;
}

QString SingleInstance::Launch::usage()
{
    return QStringLiteral(
        "Usage: plenko [--add FOLDER…]\n"
        "\n"
        "Plenko keeps a board of work in progress in which every card stands for one folder on disk.\n"
        "One Plenko runs per user: a second plenko brings the running one to the front.\n"
        "\n"
        "  --add FOLDER…  hand the folders to the running Plenko, starting one first when none runs;\n"
        "                 they become cards, in the order given. Everything after --add is a folder.\n"
        "  -h, --help     show this help and exit\n"
        "  --version      show the version and exit\n"
        "\n"
        "Qt's own options (-platform, -style, -display and the like) may come before --add.\n"
        "\n"
        "Exit status: 0 when the request was handed on, 1 when it was not (the reason is on standard\n"
        "error), 2 for a command line that is not Plenko's.\n");
}

SingleInstance::Launch SingleInstance::Launch::ofThisProcess(int argc, const char* const* argv)
{
    return fromCommandLine(argc, argv, currentDirectory(), ProcessEnvironment());
}

SingleInstance::SingleInstance(Launch launch, QObject* parent)
    : SingleInstance(std::move(launch), FileNotificationCenter::directoryFor(ProcessEnvironment()), {}, parent)
{
}

SingleInstance::SingleInstance(
    Launch launch, QString runtimeDirectory, InstanceChannel::Timeouts timeouts, QObject* parent)
    : QObject(parent)
    , printError(writeToStandardError)
    , request(std::move(launch))
    , directory(std::move(runtimeDirectory))
    , timeouts(timeouts)
{
}

SingleInstance::~SingleInstance() = default;

QByteArray SingleInstance::absoluteItem(const QByteArray& argument, const QByteArray& workingDirectory)
{
    // An empty argument stays empty here; joined to the working folder it would name that folder
    // instead.
    if (argument.isEmpty() || argument.startsWith('/') || isUri(argument) || !workingDirectory.startsWith('/'))
        return argument;
    // Empty parts come from doubled or trailing slashes: "./a//b/" is reduced to "a" and "b".
    QByteArrayList parts = argument.split('/');
    parts.removeAll(QByteArray());
    parts.removeAll(QByteArrayLiteral("."));
    const qsizetype lastUp = parts.lastIndexOf(QByteArrayLiteral(".."));
    if (lastUp < 0)
        return joined(workingDirectory, parts);
    // ".." after a link leads to the link target's parent, as the system has it, not to the link's own folder.
    const QByteArray up = joined(workingDirectory, parts.mid(0, lastUp + 1));
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(up.constData(), nullptr), &std::free);
    if (!resolved)
        return joined(workingDirectory, parts); // names nothing; the instance says so
    // Only the path up to the last ".." has to exist; the rest is appended unresolved. With "link"
    // pointing to /data/p, "link/../new" becomes /data/new, even if "new" is missing or a link
    // itself.
    return joined(QByteArray(resolved.get()), parts.mid(lastUp + 1));
}

std::optional<int> SingleInstance::handOver()
{
    InstanceChannel::Outcome outcome;
    try {
        outcome = InstanceChannel::join(directory, request.request, timeouts);
    } catch (const InstanceMessageError& error) {
        // The log gets the cause, while the user gets the provider's general text.
        qCWarning(instanceLog) << error.description();
        handedOverError = QuickActionProvider::unreadableSelectionText();
        printError(handedOverError);
        return 1;
    }
    switch (outcome.role) {
    case InstanceChannel::Role::instance:
        // Both are kept until serve, which starts the server only when it has the two of them.
        listening = std::move(outcome.listening);
        lock = std::move(outcome.lock);
        return std::nullopt;
    // Socket and lock stay unset, so serve starts no server but still takes this launch's own
    // folders.
    case InstanceChannel::Role::alone:
        return std::nullopt;
    case InstanceChannel::Role::launch:
        break;
    }
    // No answer in time: the instance is still starting up, its start failed, or it is stopped or busy.
    const InstanceReply reply = outcome.reply.value_or(InstanceReply::failed(QuickActionProvider::notReadyText()));
    if (!reply.errorText.isEmpty()) {
        handedOverError = reply.errorText;
        printError(reply.errorText);
    }
    return reply.status;
}

QString SingleInstance::noticeTitle() const
{
    return request.adding ? QStringLiteral("Add to Plenko Board") : QStringLiteral("Plenko");
}

void SingleInstance::serve(AppModel& model, DesktopApplication& desktop)
{
    app = &model;
    application = &desktop;
    // Connected before the first take: requests that arrive while there is no provider stay queued
    // until this signal starts them.
    connect(&model, &AppModel::quickActionsChanged, this, &SingleInstance::dispatch);
    // The socket closes while the event loop and the application object still exist, which this object outlives.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
        // Requests still queued are dropped here, without a reply from this class.
        pending.clear();
        server.reset();
    });
    if (listening.isValid() && lock) {
        server = std::make_unique<InstanceServer>(std::move(listening), std::move(*lock), timeouts.read, ::geteuid());
        // Moving the lock out leaves the optional engaged, so it is emptied explicitly.
        lock.reset();
        server->setHandler([this](InstanceRequest asked, InstanceResponder responder) {
            take(std::move(asked), std::move(responder));
        });
    }
    // A plain launch has nothing to take, as no other process waits for its answer.
    if (request.adding)
        take(request.request, std::nullopt);
}

void SingleInstance::take(InstanceRequest asked, std::optional<InstanceResponder> responder)
{
    // Needs no provider, so it passes by the queue even while requests with folders wait there.
    if (asked.items.isEmpty()) {
        // To the front at once, but not for a launch that has stopped waiting and said so.
        if (answer(Pending {{}, responder}, InstanceReply::ok()) && application)
            application->activate(QString::fromUtf8(asked.activationToken));
        return;
    }
    pending.append(Pending {std::move(asked), std::move(responder)});
    dispatch();
}

// Called for each queued request and each provider change. The serving flag keeps a second
// coroutine from starting while one is suspended; that one picks up whatever was appended
// meanwhile.
void SingleInstance::dispatch()
{
    if (!serving && !pending.isEmpty() && app && app->quickActions())
        serveInTurn();
}

QCoro::Task<> SingleInstance::serveInTurn()
{
    // The object may be destroyed while the coroutine is suspended, so this pointer is tested
    // after the wait before any member is touched.
    QPointer<SingleInstance> self(this);
    serving = true;
    while (!pending.isEmpty()) {
        const Pending next = pending.takeFirst();
        // A launch that stopped waiting was told it failed; nothing is done for it.
        if (next.responder && !next.responder->isWaiting())
            continue;
        // The items' checks (up to a request's cap of them) ask the file system, away from the windows.
        auto check = [items = next.request.items] { return QuickActionProvider::foldersOf(items); };
        // The worker has its own copy of the items and shares no state with this object.
        const QFuture<QuickActionProvider::Checked> checking = QtConcurrent::run(std::move(check));
        QuickActionProvider::Checked checked = co_await checking;
        if (!self)
            co_return;
        // Asked for again after the wait, because the provider that dispatch saw may be gone by
        // now.
        QuickActionProvider* provider = app ? app->quickActions() : nullptr;
        if (!provider) {
            // Back at the front, so the order holds. The loop ends, and the next
            // quickActionsChanged starts a new one, which checks the folders again.
            pending.prepend(next); // waits for the next provider
            break;
        }
        // The callback returns whether the launch got its answer. It refers to locals of this loop
        // pass, so it must not be kept beyond the pass.
        const std::optional<QString> error = provider->addToPlenkoBoard(std::move(checked),
            QString::fromUtf8(next.request.activationToken), [&] { return answer(next, InstanceReply::ok()); });
        if (error)
            answer(next, InstanceReply::failed(*error));
    }
    // Reached with an empty queue and after the break alike; without it dispatch would never start
    // another run.
    serving = false;
}

bool SingleInstance::answer(const Pending& asked, const InstanceReply& reply)
{
    if (asked.responder)
        return asked.responder->reply(reply);
    // Success of this launch's own request is silent; only an error text is shown.
    if (!reply.errorText.isEmpty()) {
        printError(reply.errorText);
        if (notifier)
            notifier->notify(noticeTitle(), reply.errorText);
    }
    return true;
}

} // namespace plenko
