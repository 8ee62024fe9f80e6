/*
 * Chooses the single page the board window holds, going by the install verdict first, then the
 * start-up state, then whether a board exists. The constructor and both model signals lead to
 * refresh, which returns early while the right page is up and otherwise builds one and hands it to
 * showPage. showPage deletes the old page and clears the pointers into it, so the board's pointers
 * are filled in only afterwards. Start-up is begun by showEvent, not by the constructor.
 */
#include "app/widgets/RootView.h"

#include "app/AppModel.h"
#include "app/AppearanceSetting.h"
#include "app/widgets/CardInspector.h"
#include "app/widgets/InstallLocationGate.h"
#include "app/widgets/StartupFailureView.h"
#include "board/widgets/BoardView.h"
#include "widgets/ColouredLabel.h"
#include "widgets/ViewFont.h"

#include <QLabel>
#include <QProgressBar>
#include <QSplitter>
#include <QVBoxLayout>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

// The smallest the pages other than the board may be.
constexpr QSize minimumPageSize {900, 460};

} // namespace

RootView::RootView(AppModel& appModel, AppearanceSetting& appearanceSetting, DesktopApplication& desktop,
    InstallLocation::Verdict verdict, Services rootServices, QWidget* parent)
    : QWidget(parent)
    , app(appModel)
    , appearance(appearanceSetting)
    , application(desktop)
    , installLocation(verdict)
    , services(std::move(rootServices))
{
    setObjectName(u"root"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(&app, &AppModel::startupChanged, this, &RootView::refresh);
    connect(&app, &AppModel::boardChanged, this, &RootView::refresh);
    // The signals tell only of later changes, so the state at construction is read here.
    refresh();
}

RootView::~RootView() = default;

void RootView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    appearance.apply();
    // Returns at once once start-up has succeeded; nobody waits for it here.
    app.start();
}

QWidget* RootView::startingPage(bool labelled)
{
    auto* page = new QWidget;
    page->setObjectName(labelled ? u"starting"_s : u"loading"_s);
    auto* progress = new QProgressBar;
    // An empty range makes the bar show a busy animation instead of a percentage.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedWidth(240);
    auto* layout = new QVBoxLayout(page);
    // This stretch and the equal one at the end keep the bar centred vertically, with or without
    // the label.
    layout->addStretch(1);
    layout->addWidget(progress, 0, Qt::AlignHCenter);
    if (labelled) {
        auto* label = new ColouredLabel(PlatformColor::secondaryText, tr("Opening the shared database…"));
        label->setObjectName(u"progressLabel"_s);
        label->setFont(viewFont(13));
        layout->addWidget(label, 0, Qt::AlignHCenter);
    }
    layout->addStretch(1);
    return page;
}

// The widget must be a new one, since the page shown so far is deleted first. Adding it to the
// layout makes it a child of this view, which then owns it.
void RootView::showPage(Page page, QWidget* widget)
{
    // The old page goes at once: a board page must not outlive its board.
    delete shown;
    // These point into the page just deleted; left alone, the accessors would hand out dangling
    // pointers.
    board = nullptr;
    cardInspector = nullptr;
    split = nullptr;
    current = page;
    shown = widget;
    if (page != Page::board)
        shown->setMinimumSize(minimumPageSize);
    layout()->addWidget(shown);
    // At once, not when the layout would get round to it: the window's minimum size follows the page.
    shown->show();
}

void RootView::refresh()
{
    // The verdict is fixed at construction, so once the gate is up no later signal replaces it.
    if (installLocation != InstallLocation::Verdict::ok) {
        if (!shown) {
            showPage(Page::gate, new InstallLocationGate(installLocation, services.workspace, application));
        }
        return;
    }
    const AppModel::Startup& startup = app.startup();
    BoardModel* model = app.board();
    switch (startup.kind) {
    case AppModel::Startup::Kind::starting:
        // The current page starts out as "starting" before any widget exists; the test for a
        // widget is what gets the first page built.
        if (current != Page::starting || !shown)
            showPage(Page::starting, startingPage(true));
        return;
    case AppModel::Startup::Kind::failed:
        // A failure with the same text keeps the page as it is, while a different text needs a new
        // page.
        if (current != Page::failed || shownFailure != startup.message || !shown) {
            shownFailure = startup.message;
            // The callback holds a guarded pointer, so a click after the model has gone does
            // nothing.
            const QPointer<AppModel> target(&app);
            showPage(Page::failed, new StartupFailureView(startup.message, [target] {
                if (target)
                    target->retry();
            }));
        }
        return;
    case AppModel::Startup::Kind::ready:
        break;
    }
    // Start-up can be ready while there is no board; the unlabelled progress page fills that gap.
    if (!model) {
        if (current != Page::loading || !shown)
            showPage(Page::loading, startingPage(false));
        return;
    }
    // The guarded pointer turns null when its board is destroyed, so a new board at the same
    // address is not taken for the old one.
    if (current == Page::board && shownBoard == model && shown)
        return;
    shownBoard = model;
    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->setObjectName(u"boardAndInspector"_s);
    splitter->setChildrenCollapsible(false);
    auto* view = new BoardView(*model, services.boardViews);
    auto* inspector = new CardInspector(*model);
    splitter->addWidget(view);
    splitter->addWidget(inspector);
    // Extra width goes to the board, and the inspector keeps its own.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    showPage(Page::board, splitter);
    // Set after showPage, which has just nulled all three.
    board = view;
    cardInspector = inspector;
    split = splitter;
}

} // namespace plenko
