/*
 * Brings the application up and rebuilds it on a retry. start() lets one opening run at a time;
 * open() resolves the container, opens and migrates the database and builds the services and
 * models, after which start() loads the board and has the timer adopt a running session. The model
 * may be destroyed during a suspension, so the coroutines check a QPointer before touching members
 * again.
 */
#include "app/AppModel.h"

#include "app/AppLog.h"
#include "app/PlenkoAppDelegate.h"
#include "core/Error.h"
#include "core/ObservedField.h"
#include "desktop/DesktopApplication.h"
#include "platform/Environment.h"
#include "platform/FileNotificationCenter.h"
#include "platform/JsonPreferenceSuite.h"
#include "storage/SQLiteConnection.h"
#include "storage/Schema.h"

#include <QDir>
#include <QPointer>
#include <QPromise>

namespace plenko {

namespace {

// Taking the pointer by value keeps it in the coroutine's own frame, so the hook that called this
// may be replaced while the timer is still stopping.
QCoro::Task<> stopTimerOf(QPointer<AppModel> app)
{
    if (!app || !app->timer())
        co_return;
    co_await app->timer()->stopSilently();
}

QCoro::Task<> untilFinished(QFuture<void> future)
{
    co_await future;
}

} // namespace

AppPlatform AppPlatform::system(DesktopApplication* application, BoardPlatform board)
{
    const ProcessEnvironment environment;
    const auto preferences = std::make_shared<JsonPreferenceSuiteProvider>(JsonPreferenceSuiteProvider::system());
    return AppPlatform {AppGroupPlatform::system(),
        std::make_shared<FileNotificationCenter>(FileNotificationCenter::directoryFor(environment)),
        preferences->open(standardSuiteName()), std::move(board), application, systemNow};
}

// The parameter hides the member and is already moved from when focusSettings is built, hence
// this->platform; platform must stay declared first.
AppModel::AppModel(AppPlatform platform, QObject* parent)
    : QObject(parent)
    , platform(std::move(platform))
    , focusSettings(std::make_shared<FocusSettings>(this->platform.standardDefaults))
{
}

AppModel::~AppModel() = default;

void AppModel::setStartup(const Startup& startup)
{
    assignObserved(this, state, startup, &AppModel::startupChanged);
}

QCoro::Task<> AppModel::start()
{
    QPointer<AppModel> self(this);
    if (plenkoServices)
        co_return;
    // Left alone, a second call would open a second connection and replace the first call's models.
    if (underWay.isRunning()) {
        auto waiting = untilFinished(underWay);
        co_await std::move(waiting);
        co_return;
    }
    if (platform.appGroup.environment && platform.appGroup.environment->value(testConfigurationVariable()))
        co_return;

    // A QCoro task runs at once up to its first suspension, and open() can emit startupChanged in
    // that stretch. The future must be running before then, or a slot calling start() would begin
    // a second opening.
    QPromise<void> finished;
    finished.start();
    underWay = finished.future();
    auto opening = open();
    co_await std::move(opening);
    // Also when this model is gone: the promise going finishes it for whoever waits.
    finished.finish();
    // Waiting callers are released before the board is loaded. No board here means that open()
    // failed and has already set the failed state.
    if (!self || !boardModel)
        co_return;

    // Ready already; these keep their failures in their own error texts.
    const QPointer<BoardModel> board = boardModel.get();
    // A retry during reload() destroys this timer; the pointer is then null, and the newer start
    // adopts the session instead.
    const QPointer<TimerModel> timer = timerModel.get();
    co_await board->reload();
    if (!self || !timer)
        co_return;
    co_await timer->adoptRunningSession();
}

QCoro::Task<> AppModel::open()
{
    QPointer<AppModel> self(this);
    setStartup(Startup::starting());

    std::optional<AppGroupContainer> container;
    QString name;
    std::shared_ptr<Database> database;
    try {
        container = AppGroupContainer::resolve(platform.appGroup);
        container->ensureDirectory();
        name = DatabaseChangeNotifier::nameFor(container->identifier);
        const QString path = QDir(container->path()).filePath(QStringLiteral("Plenko.sqlite"));
        auto connection = SQLiteConnection::open(path, SQLiteConnection::Access::readWrite);
        database = std::make_shared<Database>(
            connection, path, DatabaseChangeNotifier(name, platform.notifications), platform.clock);
    } catch (...) {
        fail(std::current_exception());
        co_return;
    }

    std::optional<MigrationOutcome> migration;
    std::exception_ptr failure;
    try {
        auto job = [](SQLiteConnection& connection) {
            connection.configure();
            return Schema::migrate(connection);
        };
        auto migrating = database->run(std::move(job));
        migration = co_await std::move(migrating);
    } catch (...) {
        // Only kept for now: fail() writes members, and the model may have gone during the
        // migration, so self is checked first.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        // Gives up this function's hold on the database before the failed state is announced, as a
        // slot may retry at once.
        database.reset();
        fail(failure);
        co_return;
    }

    // One stretch without suspension, so that observers see every model together with ready.
    plenkoServices
        = PlenkoServices {*container, database, DatabaseChangeNotifier(name, platform.notifications), *migration};
    Q_EMIT servicesChanged();
    timerModel = std::make_unique<TimerModel>(*plenkoServices, focusSettings, platform.clock);
    Q_EMIT timerChanged();
    boardModel = std::make_unique<BoardModel>(*plenkoServices, *timerModel, platform.board);
    Q_EMIT boardChanged();
    diagnosticsModel = std::make_unique<DiagnosticsModel>(*plenkoServices, platform.clock);
    Q_EMIT diagnosticsChanged();
    analyticsModel = std::make_unique<AnalyticsModel>(*plenkoServices, platform.clock);
    Q_EMIT analyticsChanged();
    installTerminationHooks();
    registerQuickActions();
    setStartup(Startup::ready());
}

void AppModel::fail(const std::exception_ptr& failure)
{
    qCCritical(appLog).noquote() << "Start-up failed:" << describeForLog(failure);
    setStartup(Startup::failed(describe(failure)));
}

// Clearing comes first because start() returns at once while services exist. During a migration
// there is nothing to clear yet, and the call waits for that opening.
QCoro::Task<> AppModel::retry()
{
    clearModels();
    co_await start();
}

QCoro::Task<> AppModel::addFoldersToBoard(QList<QUrl> folders)
{
    if (!boardModel)
        co_return;
    co_await boardModel->addFolders(std::move(folders));
}

// The board goes before the timer it refers to, and each pointer is empty before its signal is
// sent. The startup state stays as it was until open() sets it to starting.
void AppModel::clearModels()
{
    plenkoServices.reset();
    Q_EMIT servicesChanged();
    boardModel.reset();
    Q_EMIT boardChanged();
    diagnosticsModel.reset();
    Q_EMIT diagnosticsChanged();
    timerModel.reset();
    Q_EMIT timerChanged();
    analyticsModel.reset();
    Q_EMIT analyticsChanged();
}

void AppModel::installTerminationHooks()
{
    // Null without an application, without a delegate or with one of another type; start-up then
    // goes on without hooks.
    auto* delegate
        = platform.application ? dynamic_cast<PlenkoAppDelegate*>(platform.application->delegate()) : nullptr;
    if (!delegate)
        return;
    // Both read the timer when called, so that after a retry they act on the new one.
    const QPointer<AppModel> self(this);
    delegate->hasRunningTimer = [self] { return self && self->timer() && self->timer()->isRunning(); };
    delegate->stopRunningTimer = [self] { return stopTimerOf(self); };
}

void AppModel::registerQuickActions()
{
    // Once per process, also across retries.
    if (provider)
        return;
    // The provider targets this model rather than the board, so it outlasts the models that a
    // retry replaces.
    provider = std::make_unique<QuickActionProvider>(this, platform.application);
    Q_EMIT quickActionsChanged();
    if (platform.application)
        platform.application->setServicesProvider(provider.get());
}

} // namespace plenko
