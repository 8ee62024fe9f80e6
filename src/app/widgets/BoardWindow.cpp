#include "app/widgets/BoardWindow.h"

#include "app/widgets/RootView.h"

#include <QCloseEvent>

namespace plenko {

BoardWindow::BoardWindow(
    RootView* rootView, std::function<bool()> runsOn, std::function<void()> requestQuit, QWidget* parent)
    : QMainWindow(parent)
    , root(rootView)
    , keepsRunning(std::move(runsOn))
    , quit(std::move(requestQuit))
{
    setObjectName(QStringLiteral("boardWindow"));
    setWindowTitle(tr("Plenko"));
    setCentralWidget(root);
    resize(defaultSize);
}

void BoardWindow::closeEvent(QCloseEvent* event)
{
    if (keepsRunning && keepsRunning()) {
        event->accept();
        return;
    }
    // The window stays until the quit goes through: the delegate may hold it while a timer stops.
    event->ignore();
    if (quit)
        quit();
}

} // namespace plenko
