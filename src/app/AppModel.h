#pragma once

#include "app/DiagnosticsModel.h"
#include "board/BoardModel.h"
#include "board/BoardPlatform.h"
#include "finder/QuickActionProvider.h"
#include "platform/Clock.h"
#include "storage/AppGroupContainer.h"
#include "storage/PlenkoServices.h"
#include "time/AnalyticsModel.h"
#include "time/FocusSettings.h"
#include "time/TimerModel.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace plenko {

class DesktopApplication;
class NotificationCenter;
class PreferenceSuite;

// What the application model reaches of the platform.
struct AppPlatform {
    // The App Group's identifier and container, and the process environment.
    AppGroupPlatform appGroup;
    std::shared_ptr<NotificationCenter> notifications;
    // The standard preferences suite; may be absent.
    std::shared_ptr<PreferenceSuite> standardDefaults;
    BoardPlatform board;
    // The shared application object, whose delegate gets the termination hooks; may be absent.
    DesktopApplication* application = nullptr;
    Clock clock = systemNow;

    static QString standardSuiteName() { return QStringLiteral("io.fennimark.Plenko"); }
    // The real ones of this system, over the board's platform.
    static AppPlatform system(DesktopApplication* application, BoardPlatform board);
};

// The root of the application: it opens the shared container and database, builds the services bundle and from it the
// timer, board, diagnostics and analytics models, and hands the application delegate its termination hooks. Until a
// start has succeeded the models are absent. Main thread only.
class AppModel final : public QObject, public QuickActionTarget {
    Q_OBJECT
    Q_PROPERTY(plenko::AppModel::Startup startup READ startup NOTIFY startupChanged)
    Q_PROPERTY(plenko::BoardModel* board READ board NOTIFY boardChanged)
    Q_PROPERTY(plenko::DiagnosticsModel* diagnostics READ diagnostics NOTIFY diagnosticsChanged)
    Q_PROPERTY(plenko::TimerModel* timer READ timer NOTIFY timerChanged)
    Q_PROPERTY(plenko::AnalyticsModel* analytics READ analytics NOTIFY analyticsChanged)
    Q_PROPERTY(std::optional<plenko::PlenkoServices> services READ services NOTIFY servicesChanged)
    Q_PROPERTY(plenko::QuickActionProvider* quickActions READ quickActions NOTIFY quickActionsChanged)

public:
    struct Startup {
        enum class Kind { starting, ready, failed };

        Kind kind = Kind::starting;
        QString message; // with failed

        static Startup starting() { return {}; }
        static Startup ready() { return {Kind::ready, {}}; }
        static Startup failed(QString message) { return {Kind::failed, std::move(message)}; }
        bool operator==(const Startup&) const = default;
    };

    explicit AppModel(AppPlatform platform, QObject* parent = nullptr);
    ~AppModel() override;

    const Startup& startup() const { return state; }
    BoardModel* board() const { return boardModel.get(); }
    DiagnosticsModel* diagnostics() const { return diagnosticsModel.get(); }
    TimerModel* timer() const { return timerModel.get(); }
    AnalyticsModel* analytics() const { return analyticsModel.get(); }
    const std::optional<PlenkoServices>& services() const { return plenkoServices; }
    QuickActionProvider* quickActions() const { return provider.get(); }
    const std::shared_ptr<FocusSettings>& focus() const { return focusSettings; }
    // The standard preferences suite, where the windows keep their places; may be absent.
    const std::shared_ptr<PreferenceSuite>& standardDefaults() const { return platform.standardDefaults; }

    // Opens everything and builds the models; returns at once once they exist. A call made while another start is under
    // way waits for that one. Never throws: a failure becomes the failed state.
    QCoro::Task<> start() override;
    // Drops the services and the models, then starts again.
    QCoro::Task<> retry();
    // The board's addFolders; nothing while there is no board.
    QCoro::Task<> addFoldersToBoard(QList<QUrl> folders) override;

    // The variable whose presence keeps start-up from opening anything.
    static QString testConfigurationVariable() { return QStringLiteral("XCTestConfigurationFilePath"); }

Q_SIGNALS:
    void startupChanged();
    // On every assignment.
    void boardChanged();
    void diagnosticsChanged();
    void timerChanged();
    void analyticsChanged();
    void servicesChanged();
    // Only when another provider is set.
    void quickActionsChanged();

private:
    QCoro::Task<> open();
    void setStartup(const Startup& startup);
    void fail(const std::exception_ptr& failure);
    void clearModels();
    void installTerminationHooks();
    void registerQuickActions();

    const AppPlatform platform;
    const std::shared_ptr<FocusSettings> focusSettings;
    Startup state;
    std::optional<PlenkoServices> plenkoServices;
    // The board refers to the timer, so it goes first.
    std::unique_ptr<TimerModel> timerModel;
    std::unique_ptr<BoardModel> boardModel;
    std::unique_ptr<DiagnosticsModel> diagnosticsModel;
    std::unique_ptr<AnalyticsModel> analyticsModel;
    std::unique_ptr<QuickActionProvider> provider;
    // Finishes when the start under way has reached ready or failed.
    QFuture<void> underWay;
};

} // namespace plenko
