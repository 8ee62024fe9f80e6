#pragma once

#include "desktop/DesktopNotifier.h"
#include "desktop/InstanceChannel.h"
#include "platform/InstanceMessage.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace plenko {

class AppModel;
class DesktopApplication;
class Environment;

// One running Plenko per user. First thing of all, a launch hands its request (the folders of `plenko --add`, or
// nothing, which only brings the running one to the front) to the running instance and exits with its answer. When
// none runs, this process becomes the instance and, once the application model exists, serves the requests of later
// launches and its own, one after another: requests with folders wait for the "Add to Plenko Board" provider, which
// exists once start-up has succeeded, and are checked on a worker thread; a request without folders brings the board
// window to the front at once. What a launch is told is what happens: its folders are added, or the window comes to
// the front, only once its answer has reached it.
class SingleInstance final : public QObject {
    Q_OBJECT

public:
    // What this launch asks, read from the raw command line: the bytes of each name after --add, so that names
    // that are not UTF-8 or hold line breaks arrive as they are.
    struct Launch {
        enum class Command {
            run, // hand the request over, or serve as the instance
            help, // print the usage
            version, // print the version
            refused, // the command line holds what is neither Plenko's nor Qt's: refusal says what
        };

        InstanceRequest request;
        // --add was given.
        bool adding = false;
        // The arguments before --add, the only ones Qt may read, so that no folder name is taken for one of its
        // options.
        int qtArgumentCount = 0;
        Command command = Command::run;
        // With refused: the one line to print.
        QString refusal;

        static Launch fromCommandLine(
            int argc, const char* const* argv, const QByteArray& workingDirectory, const Environment& environment);
        // With this process's working folder and environment.
        static Launch ofThisProcess(int argc, const char* const* argv);
        // What --help prints.
        static QString usage();
    };

    explicit SingleInstance(Launch launch, QObject* parent = nullptr);
    // Meets the other launches in the given folder.
    SingleInstance(
        Launch launch, QString runtimeDirectory, InstanceChannel::Timeouts timeouts, QObject* parent = nullptr);
    ~SingleInstance() override;

    const Launch& launch() const { return request; }

    // Hands the launch to the running instance and returns the status to exit with, its error text written to
    // standard error; nothing when this process is to run on, as the instance (or alone, when the socket cannot be
    // used). Needs no application object.
    std::optional<int> handOver();
    // The error text handOver reported; empty when there was none.
    const QString& handOverError() const { return handedOverError; }
    // Serves the requests, this launch's own first, through the application model's provider. Needs the event loop.
    void serve(AppModel& app, DesktopApplication& application);

    // Where an error text for the user goes; standard error unless a test says otherwise.
    std::function<void(const QString& text)> printError;
    // Where the errors of this launch's own request go as well, under noticeTitle(), when the user would not see
    // standard error (a file manager's action throws it away); none unless main gives one.
    std::shared_ptr<DesktopNotifier> notifier;
    QString noticeTitle() const;

    // The item as the instance is to see it: URIs (scheme://…) and absolute paths as given; any other path made
    // absolute against the working folder, its "." parts dropped and its ".." parts resolved as the system resolves
    // them, through links. Left as given when the working folder is unknown.
    static QByteArray absoluteItem(const QByteArray& argument, const QByteArray& workingDirectory);

private:
    struct Pending {
        InstanceRequest request;
        std::optional<InstanceResponder> responder; // absent for this launch's own
    };

    void take(InstanceRequest request, std::optional<InstanceResponder> responder);
    void dispatch();
    QCoro::Task<> serveInTurn();
    // Answers the request; true when its launch has the answer (always for this launch's own).
    bool answer(const Pending& pending, const InstanceReply& reply);

    Launch request;
    QString directory;
    InstanceChannel::Timeouts timeouts;
    QString handedOverError;
    FileDescriptor listening;
    std::optional<RuntimeLock> lock;
    std::unique_ptr<InstanceServer> server;
    QList<Pending> pending;
    bool serving = false;
    QPointer<AppModel> app;
    QPointer<DesktopApplication> application;
};

} // namespace plenko
