#pragma once

#include "app/InstallLocation.h"
#include "board/widgets/BoardViewServices.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QSplitter;

namespace plenko {

class AppModel;
class AppearanceSetting;
class BoardModel;
class BoardView;
class CardInspector;
class DesktopApplication;
class Workspace;

// The board window's content: the install-location gate when the application runs from where it must
// not, else the start-up progress, the failure page with "Try again", or the board with its card
// inspector. Each time it is shown it applies the appearance and starts the application, which does
// nothing once start-up has succeeded; start-up runs behind the gate too.
class RootView final : public QWidget {
    Q_OBJECT

public:
    enum class Page { gate, starting, failed, loading, board };

    struct Services {
        // Where the gate reveals the application.
        std::shared_ptr<Workspace> workspace;
        BoardViewServices boardViews;
    };

    RootView(AppModel& app, AppearanceSetting& appearance, DesktopApplication& application,
        InstallLocation::Verdict installLocation, Services services, QWidget* parent = nullptr);
    ~RootView() override;

    Page page() const { return current; }
    QWidget* content() const { return shown; }
    // Present on the board page.
    BoardView* boardView() const { return board; }
    CardInspector* inspector() const { return cardInspector; }
    QSplitter* splitter() const { return split; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void showPage(Page page, QWidget* widget);
    QWidget* startingPage(bool labelled);

    AppModel& app;
    AppearanceSetting& appearance;
    DesktopApplication& application;
    const InstallLocation::Verdict installLocation;
    const Services services;
    Page current = Page::starting;
    QWidget* shown = nullptr;
    BoardView* board = nullptr;
    CardInspector* cardInspector = nullptr;
    QSplitter* split = nullptr;
    // What the page shows, to tell a new failure or a new board from the one shown.
    QString shownFailure;
    QPointer<BoardModel> shownBoard;
};

} // namespace plenko
