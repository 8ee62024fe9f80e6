/*
 * Stacks six sections in a scrolling column over one board and one detail model, and manages the
 * two sheets that open on top of the window. A card enters through the constructor or setCard, is
 * copied into the view and passed on to the four sections that take a card; the checklist and
 * folder sections work from the detail model alone. The goal sheet opens on request and reports
 * back through callbacks, while the preview sheet follows the model's previewURL. Both sheets are
 * held by QPointer, since either can be destroyed before the view.
 */
#include "card_detail/widgets/CardDetailView.h"

#include "board/BoardModel.h"
#include "card_detail/CardDetailLoading.h"
#include "card_detail/CardDetailModel.h"
#include "card_detail/widgets/CardHeaderSection.h"
#include "card_detail/widgets/CardPropertiesSection.h"
#include "card_detail/widgets/ChecklistSection.h"
#include "card_detail/widgets/DeadlineSection.h"
#include "card_detail/widgets/FolderBrowserSection.h"
#include "card_detail/widgets/MarkdownEditorSheet.h"
#include "card_detail/widgets/QuickLookSheet.h"
#include "card_detail/widgets/SectionParts.h"
#include "card_detail/widgets/SessionsSection.h"
#include "desktop/Workspace.h"
#include "widgets/MenuText.h"

#include <QFrame>
#include <QVBoxLayout>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

// The pointer is taken by value so that it lives in the coroutine's own frame; a reference could
// dangle once the caller has returned. A board already gone ends the task without any reload.
QCoro::Task<> reloadBoard(QPointer<BoardModel> board)
{
    if (board)
        co_await board->reload();
}

// What the detail's load may ask of the board, each answering nothing once the board has gone.
BoardRefresh refreshOf(QPointer<BoardModel> board)
{
    // The first answer is false both when the board has gone and when it has no resolution for the
    // card.
    return BoardRefresh {[board](const Card& card) { return board && board->resolution(card).has_value(); },
        [board] { return reloadBoard(board); }};
}

} // namespace

CardDetailView::CardDetailView(BoardModel& boardModel, CardDetailModel& detail, const Card& card, QWidget* parent)
    : QScrollArea(parent)
    , board(&boardModel)
    , detailModel(detail)
    , shown(card)
{
    setObjectName(u"cardDetailView"_s);
    setMinimumWidth(280);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto* content = new QWidget(this);
    content->setObjectName(u"cardDetailContent"_s);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(16);

    const BoardPlatform& platform = boardModel.platform();
    headerSection = new CardHeaderSection(boardModel, detailModel, content);
    propertiesSection = new CardPropertiesSection(boardModel, content);
    deadlineSection = new DeadlineSection(boardModel, content);
    sessionsSection = new SessionsSection(detailModel, boardModel.timer(), platform.clock, platform.timeZone, content);
    checklistSection = new ChecklistSection(detailModel, content);
    folderSection = new FolderBrowserSection(detailModel, content);
    column->addWidget(headerSection);
    column->addWidget(makeDivider(content));
    column->addWidget(propertiesSection);
    column->addWidget(makeDivider(content));
    column->addWidget(deadlineSection);
    column->addWidget(makeDivider(content));
    column->addWidget(sessionsSection);
    column->addWidget(makeDivider(content));
    column->addWidget(checklistSection);
    column->addWidget(makeDivider(content));
    column->addWidget(folderSection);
    column->addStretch(1);
    setWidget(content);

    connect(propertiesSection, &CardPropertiesSection::editGoalRequested, this, &CardDetailView::editGoal);
    connect(&detailModel, &CardDetailModel::previewURLChanged, this, &CardDetailView::showPreview);

    headerSection->setCard(shown);
    propertiesSection->setCard(shown);
    deadlineSection->setCard(shown);
    sessionsSection->setCard(shown);
    // Runs after the sections have their card, so whatever the load reports finds them filled.
    loadDetail();
    // previewURLChanged reports later changes only; a URL the model already holds needs this
    // direct call.
    showPreview();
}

CardDetailView::~CardDetailView()
{
    // The sheets are the window's children; they go with the inspector, without running their actions.
    if (goalSheet)
        goalSheet->closeQuietly();
    if (quickLook)
        quickLook->closeQuietly();
    // The sheets' parent is the window, so destroying this view would leave them behind. If the
    // window has destroyed a sheet first, its QPointer is null and the delete does nothing.
    delete goalSheet.data();
    delete quickLook.data();
}

MarkdownEditorSheet* CardDetailView::goalEditor() const
{
    return goalSheet;
}

QuickLookSheet* CardDetailView::previewSheet() const
{
    return quickLook;
}

void CardDetailView::setCard(const Card& card)
{
    // Compared before shown is overwritten; afterwards the two ids would be equal and the detail
    // of a new card would never load.
    const bool another = card.id != shown.id;
    // The header commits a title typed for the card shown so far before it takes the new one.
    headerSection->setCard(card);
    shown = card;
    propertiesSection->setCard(card);
    deadlineSection->setCard(card);
    sessionsSection->setCard(card);
    if (another)
        loadDetail();
}

void CardDetailView::loadDetail()
{
    // A load overtaken by the next card's leaves the model to that one.
    loadCardDetail(&detailModel, refreshOf(board), shown);
}

// A second request brings the open sheet forward and leaves its text alone. The callbacks hold a
// QPointer to the view instead of this, so a sheet that calls back after the view has gone does
// nothing.
void CardDetailView::editGoal()
{
    if (goalSheet) {
        goalSheet->raise();
        return;
    }
    QPointer<CardDetailView> self(this);
    auto save = [self](const QString& text) {
        if (self)
            self->commitGoal(text);
    };
    auto dismiss = [self] {
        if (self)
            self->closeGoalEditor();
    };
    auto* sheet = new MarkdownEditorSheet(tr("Goal — %1").arg(oneLine(shown.displayTitle())),
        tr("What finishing this would mean. Copied verbatim into the briefing, so markdown here reaches the agent "
           "as markdown."),
        tr("What would finishing this mean?\n\nConstraints, decisions already made, what to avoid."),
        shown.goal.value_or(QString()), std::move(save), std::move(dismiss), window());
    // Closing destroys the sheet, which empties goalSheet by itself, and the next request then
    // builds a new one.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    goalSheet = sheet;
    sheet->open();
}

void CardDetailView::closeGoalEditor()
{
    // The member is emptied before the sheet closes, so a call that comes back here during the
    // closing finds nothing left to close.
    if (goalSheet)
        std::exchange(goalSheet, nullptr)->closeQuietly();
}

void CardDetailView::commitGoal(const QString& text)
{
    if (!board)
        return;
    const QString trimmed = text.trimmed();
    board->setGoal(trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed), shown);
}

// Brings the sheet in line with the model: no URL, or an empty one, closes it; a new URL goes to
// the sheet already open; otherwise a sheet is created. Dismissing the sheet only clears the
// model's URL, and the closing happens here when previewURLChanged reports that.
void CardDetailView::showPreview()
{
    const std::optional<QUrl>& url = detailModel.previewURL();
    if (!url || url->isEmpty()) {
        if (quickLook)
            std::exchange(quickLook, nullptr)->closeQuietly();
        return;
    }
    if (quickLook) {
        quickLook->setUrl(*url);
        return;
    }
    QPointer<CardDetailModel> detail(&detailModel);
    auto dismiss = [detail] {
        if (detail)
            detail->setPreviewURL(std::nullopt);
    };
    // The callback shares ownership of the workspace, so opening a file still works if the board
    // goes while the sheet is up.
    std::shared_ptr<Workspace> workspace = board ? board->platform().workspace : nullptr;
    auto open = [workspace](const QUrl& file) {
        if (workspace)
            workspace->open(file);
    };
    auto* sheet = new QuickLookSheet(*url, std::move(dismiss), std::move(open), window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    quickLook = sheet;
    sheet->open();
}

} // namespace plenko
