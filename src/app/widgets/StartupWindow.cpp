/*
 * Shows how far start-up has got by deriving the whole page again from the AppModel each time it
 * signals a change. Showing the window applies the appearance and starts the model; its signals,
 * and those of the current board, then lead to refresh. With the install-location gate in place no
 * labels or connections are made, yet showing the window still starts the model.
 */
#include "app/widgets/StartupWindow.h"

#include "app/AppModel.h"
#include "app/AppearanceSetting.h"
#include "app/widgets/InstallLocationGate.h"
#include "platform/desktop/DesktopApplication.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace plenko {

StartupWindow::StartupWindow(AppModel& app, AppearanceSetting& appearance, DesktopApplication& application,
    InstallLocation::Verdict installLocation, std::shared_ptr<Workspace> workspace, QWidget* parent)
    : QWidget(parent)
    , app(app)
    , appearance(appearance)
    , application(application)
{
    setWindowTitle(QStringLiteral("Plenko"));
    resize(1180, 760);
    auto* layout = new QVBoxLayout(this);
    if (installLocation != InstallLocation::Verdict::ok) {
        // Start-up still runs behind the gate.
        layout->addWidget(new InstallLocationGate(installLocation, std::move(workspace), application));
        // The labels, bar and button stay null here and no signal is connected, so refresh, which
        // dereferences them, is not reached; headline and message return empty texts.
        return;
    }

    setMinimumSize(900, 460);
    title = new QLabel;
    title->setTextFormat(Qt::PlainText);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPixelSize(17);
    title->setFont(bold);
    detail = new QLabel;
    // A failure's text is shown as written, even where it holds characters that could pass for
    // markup.
    detail->setTextFormat(Qt::PlainText);
    detail->setWordWrap(true);
    detail->setMaximumWidth(640);
    detail->setAlignment(Qt::AlignHCenter);
    detail->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    progress = new QProgressBar;
    // An empty range turns the bar into a busy indicator, as there is no measure of progress.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setMaximumWidth(240);
    retry = new QPushButton(QStringLiteral("Try again"));
    const QPointer<AppModel> model(&app);
    connect(retry, &QPushButton::clicked, this, [model] {
        if (model)
            model->retry();
    });

    layout->addStretch();
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addWidget(progress, 0, Qt::AlignHCenter);
    layout->addWidget(detail, 0, Qt::AlignHCenter);
    layout->addWidget(retry, 0, Qt::AlignHCenter);
    layout->addStretch();

    connect(&app, &AppModel::startupChanged, this, &StartupWindow::refresh);
    connect(&app, &AppModel::boardChanged, this, [this] {
        watchBoard();
        refresh();
    });
    // The model may already hold a board or a failure, for which no further signal need come.
    watchBoard();
    refresh();
}

StartupWindow::~StartupWindow() = default;

QString StartupWindow::headline() const
{
    return title ? title->text() : QString();
}

QString StartupWindow::message() const
{
    return detail ? detail->text() : QString();
}

void StartupWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    appearance.apply();
    app.start();
}

void StartupWindow::closeEvent(QCloseEvent* event)
{
    // The window stays open until the application really quits.
    event->ignore();
    application.terminate();
}

// Moves the card-change connection to the current board. Disconnecting first keeps a second call
// for the same board from connecting twice, and an older board that is still alive from refreshing
// this page.
void StartupWindow::watchBoard()
{
    if (watchedBoard)
        disconnect(watchedBoard, nullptr, this, nullptr);
    watchedBoard = app.board();
    if (watchedBoard)
        connect(watchedBoard, &BoardModel::cardsChanged, this, &StartupWindow::refresh);
}

// A failure outranks a board that exists, and the bar shows only while there is neither. A count
// of 1 gives "1 card on the board", 0 gives "0 cards on the board".
void StartupWindow::refresh()
{
    const AppModel::Startup& startup = app.startup();
    const bool failed = startup.kind == AppModel::Startup::Kind::failed;
    const BoardModel* board = app.board();
    QString headline;
    QString text;
    if (failed) {
        headline = QStringLiteral("Plenko could not start");
        text = startup.message;
    } else if (startup.kind == AppModel::Startup::Kind::starting) {
        text = QStringLiteral("Opening the shared database…");
    } else if (board) {
        const qsizetype count = board->cards().size();
        headline
            = count == 1 ? QStringLiteral("1 card on the board") : QStringLiteral("%1 cards on the board").arg(count);
    }
    title->setText(headline);
    title->setVisible(!headline.isEmpty());
    detail->setText(text);
    detail->setVisible(!text.isEmpty());
    progress->setVisible(!failed && !board);
    retry->setVisible(failed);
}

} // namespace plenko
