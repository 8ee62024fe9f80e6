/*
 * Lays out the filter bar, the error banner and one main area, and keeps them in step with the
 * board model. Nothing here holds board data: each change signal leads to a method that reads the
 * model again and adjusts the widgets. User actions change the model, whose signals then bring the
 * view along. The same methods run once at the end of the constructor to set up the first state.
 */
#include "board/widgets/BoardView.h"

#include "board/BoardModel.h"
#include "board/widgets/ColumnRow.h"
#include "board/widgets/DueSoonView.h"
#include "board/widgets/FilterBar.h"
#include "board/widgets/ProjectsAndTagsSheet.h"
#include "board/widgets/SwimlaneBoard.h"
#include "platform/FileSystem.h"
#include "time/TimerModel.h"
#include "widgets/Divider.h"
#include "widgets/ErrorBanner.h"
#include "widgets/MenuText.h"
#include "widgets/StatusPalette.h"

#include <QGuiApplication>
#include <QPainter>
#include <QVBoxLayout>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

AdaptiveColor windowBackground()
{
    return StatusPalette::dynamicColor(u"#171613"_s, u"#F4F3F0"_s);
}

} // namespace

BoardView::BoardView(BoardModel& model, BoardViewServices viewServices, QWidget* parent)
    : QWidget(parent)
    , board(&model)
    , services(std::move(viewServices))
{
    setObjectName(u"board"_s);
    setMinimumSize(minimumBoardSize);

    bar = new FilterBar(model);
    // Both errors are dismissed together. Clearing only the board's would let showBanner put a
    // waiting timer error in its place.
    banner = new ErrorBanner([target = board] {
        if (!target)
            return;
        target->dismissError();
        target->timer().dismissError();
    });
    // Left empty here; showMainArea puts its one widget in it and replaces that later.
    mainLayout = new QVBoxLayout;
    mainLayout->setContentsMargins(0, 0, 0, 0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(new Divider);
    layout->addWidget(banner);
    layout->addLayout(mainLayout, 1);

    connect(board, &BoardModel::modeChanged, this, &BoardView::showMainArea);
    connect(board, &BoardModel::groupByProjectChanged, this, &BoardView::showMainArea);
    connect(board, &BoardModel::errorMessageChanged, this, &BoardView::showBanner);
    connect(&model.timer(), &TimerModel::errorMessageChanged, this, &BoardView::showBanner);
    connect(board, &BoardModel::isManagingTaxonomyChanged, this, &BoardView::followTaxonomy);
    connect(board, &BoardModel::pendingFileDropsChanged, this, &BoardView::followPendingDrops);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            applicationBecameActive();
    });

    // The signals connected above report only later changes, so the present state is read once
    // here. By now the banner and the layouts these calls use exist.
    showMainArea();
    showBanner();
    followTaxonomy();
    followPendingDrops();
}

BoardView::~BoardView() = default;

ProjectsAndTagsSheet* BoardView::taxonomySheet() const
{
    return sheet;
}

void BoardView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), windowBackground().resolve(*this));
}

void BoardView::applicationBecameActive()
{
    // The board drops an activation that comes during a load; nobody waits for this one.
    if (board)
        board->applicationDidBecomeActive();
}

void BoardView::showMainArea()
{
    if (!board)
        return;
    // Due soon wins over grouping.
    const MainArea wanted = board->mode() == BoardMode::dueSoon ? MainArea::dueSoon
        : board->groupByProject()                               ? MainArea::swimlanes
                                                                : MainArea::columns;
    // Keeps the present widget, with its scroll position and other state, when the answer is
    // unchanged. Toggling the grouping while due soon shows still gives dueSoon, so nothing is
    // rebuilt. On the first call there is no widget yet, whatever area holds.
    if (main && wanted == area)
        return;
    area = wanted;
    // Deleting the widget also takes it out of mainLayout, so the old and new areas never share
    // the space.
    delete main;
    switch (wanted) {
    case MainArea::dueSoon:
        main = new DueSoonView(*board);
        break;
    case MainArea::swimlanes:
        main = new SwimlaneBoard(*board, services);
        break;
    case MainArea::columns: {
        main = new QWidget;
        main->setObjectName(u"columns"_s);
        auto* padded = new QVBoxLayout(main);
        padded->setContentsMargins(10, 10, 10, 10);
        padded->addWidget(new ColumnRow(*board, ProjectFilter::any(), true, services));
        break;
    }
    }
    // The area was created without a parent; adding it to the layout makes it a child of this
    // view, which then owns it.
    mainLayout->addWidget(main);
}

void BoardView::showBanner()
{
    if (!board)
        return;
    // The board's own text goes first; at most one banner shows.
    const std::optional<QString>& boardError = board->errorMessage();
    const std::optional<QString>& timerError = board->timer().errorMessage();
    // A timer error hidden behind a board error is not lost: once the board's text is cleared, its
    // signal leads back here and the timer's shows.
    const std::optional<QString> shown = boardError ? boardError : timerError;
    banner->setMessage(shown.value_or(QString()));
    banner->setVisible(shown.has_value());
}

void BoardView::followTaxonomy()
{
    if (!board)
        return;
    if (!board->isManagingTaxonomy()) {
        if (sheet)
            sheet->close();
        return;
    }
    // A sheet that is already up stays as it is, so a repeated signal opens no second one.
    if (sheet)
        return;
    const QPointer<BoardModel> target = board;
    // The callback does not close the sheet itself. It clears the model's flag, and the change
    // signal brings control back to this method, which does the closing.
    sheet = new ProjectsAndTagsSheet(
        *board,
        [target] {
            if (target)
                target->setManagingTaxonomy(false);
        },
        services.confirmations, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

Confirmation BoardView::droppedFilesConfirmation(const QList<PendingFileDrop>& drops)
{
    QString title;
    // Counts folders, not files: two files from one folder make one drop and the folder is named,
    // while drops from three folders give “Add 3 folders”. An empty list would leave the title
    // empty, but followPendingDrops returns before that.
    if (drops.size() == 1)
        title = tr("Add “%1” to the board?")
                    .arg(oneLine(lastPathComponent(drops.first().folder.path(QUrl::FullyDecoded))));
    else if (drops.size() > 1)
        title = tr("Add %1 folders to the board?").arg(drops.size());
    return Confirmation {title,
        tr("Plenko tracks folders, not files. The enclosing folder can be added instead, with the dropped file(s) on "
           "its checklist.")
            + u"\n\n"_s + tr("Your desktop needs you to choose the folder yourself before Plenko can read it."),
        {{tr("Choose Folder…"), Confirmation::Button::Role::accept},
            {tr("Cancel"), Confirmation::Button::Role::cancel}}};
}

void BoardView::followPendingDrops()
{
    // Drops that arrive while the question is open raise no second one; they join the list that
    // the answer applies to.
    if (!board || askingAboutDrops || board->pendingFileDrops().isEmpty())
        return;
    // Set before present, so that even an answer given at once would find the flag set and leave
    // it cleared.
    askingAboutDrops = true;
    const QPointer<BoardView> self(this);
    services.confirmations->present(
        *this, droppedFilesConfirmation(board->pendingFileDrops()), [self](std::optional<qsizetype> button) {
            if (!self)
                return;
            self->askingAboutDrops = false;
            if (!self->board)
                return;
            // “Choose Folder…” is index 0 in the confirmation. An empty answer does not equal 0
            // either, so dismissing the question takes this branch as well.
            if (button != 0) {
                // Cancel, Escape or the title bar: the drops are dropped.
                self->board->setPendingFileDrops({});
                return;
            }
            // The drops pending at the choice stay pending for the panels; they run once the question has
            // closed.
            QMetaObject::invokeMethod(
                self,
                [self] {
                    // Checked again because the queued call runs in a later turn of the event
                    // loop, when the board may be gone.
                    if (self && self->board)
                        self->board->resolvePendingFileDrops();
                },
                Qt::QueuedConnection);
        });
}

BoardModel* BoardView::model() const
{
    return board;
}

} // namespace plenko
