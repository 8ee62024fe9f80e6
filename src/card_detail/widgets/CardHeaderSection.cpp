/*
 * Shows a card's title field, path, buttons, new-file note and error, and decides when a typed
 * title is written to the board. The flag editingTitle carries that decision: focus entering the
 * field sets it, and commitTitleIfEditing clears it before writing, so the several ways of leaving
 * the field lead to one write. Model signals run refresh or updateBriefingButton, which read the
 * current state again instead of taking values from the signal. The stored card is what a commit
 * writes to, so a draft must be committed before that card is replaced.
 */
#include "card_detail/widgets/CardHeaderSection.h"

#include "board/BoardModel.h"
#include "card_detail/CardDetailModel.h"
#include "widgets/ColouredLabel.h"
#include "widgets/ErrorBanner.h"
#include "widgets/FlowLayout.h"
#include "widgets/MenuText.h"
#include "widgets/PlainToolTip.h"
#include "widgets/SelectableText.h"
#include "widgets/SymbolView.h"
#include "widgets/Symbols.h"
#include "widgets/TextStyle.h"
#include "widgets/ViewFont.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

// How long "Copied" stays after a copy.
constexpr qint64 copiedMilliseconds = 2500;

} // namespace

CardHeaderSection::CardHeaderSection(BoardModel& boardModel, CardDetailModel& detailModel, QWidget* parent)
    : QWidget(parent)
    , board(&boardModel)
    , detail(&detailModel)
{
    setObjectName(u"cardHeader"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    title = new QLineEdit(this);
    title->setObjectName(u"titleField"_s);
    title->setFrame(false);
    title->setFont(viewFont(15, QFont::DemiBold));
    QPalette flat = title->palette();
    flat.setColor(QPalette::Base, Qt::transparent);
    title->setPalette(flat);
    // The filter is how this section learns that the field gains or loses the keyboard;
    // editingTitle is set nowhere else when typing begins.
    title->installEventFilter(this);
    column->addWidget(title);

    path = new SelectableText(3, PlatformColor::secondaryText, this);
    path->setObjectName(u"folderPath"_s);
    path->setFont(textStyleFont(TextStyle::caption));
    column->addWidget(path);

    // The buttons wrap when the inspector is narrow.
    auto* buttonRow = new QWidget(this);
    auto* buttons = new FlowLayout(8, buttonRow);
    buttons->setContentsMargins(0, 2, 0, 0);
    auto* reveal = new QPushButton(Symbols::icon(u"folder"_s), tr("Open in File Manager"), buttonRow);
    reveal->setObjectName(u"openInFileManager"_s);
    locate = new QPushButton(tr("Locate…"), buttonRow);
    locate->setObjectName(u"locate"_s);
    briefing = new QPushButton(buttonRow);
    briefing->setObjectName(u"copyBriefing"_s);
    briefing->setToolTip(plainToolTip(
        tr("Copy this card's goal, key files and folder contents as markdown, ready to paste to an agent")));
    buttons->addWidget(reveal);
    buttons->addWidget(locate);
    buttons->addWidget(briefing);
    column->addWidget(buttonRow);

    newFiles = new QWidget(this);
    newFiles->setObjectName(u"newFiles"_s);
    auto* newFilesRow = new QHBoxLayout(newFiles);
    newFilesRow->setContentsMargins(0, 0, 0, 0);
    newFilesRow->setSpacing(4);
    newFilesRow->addWidget(new SymbolView(u"sparkles"_s, PlatformColor::secondaryText, 11, newFiles));
    newFilesText = new ColouredLabel(PlatformColor::secondaryText, QString(), newFiles);
    newFilesText->setObjectName(u"newFilesText"_s);
    newFilesText->setFont(textStyleFont(TextStyle::caption));
    newFilesRow->addWidget(newFilesText, 1);
    column->addWidget(newFiles);

    // The banner's callback holds its own guarded pointer to the model, so it needs nothing from
    // this section.
    QPointer<CardDetailModel> model(&detailModel);
    error = new ErrorBanner(
        [model] {
            if (model)
                model->dismissError();
        },
        this);
    column->addWidget(error);

    briefingReverts = new QTimer(this);
    briefingReverts->setObjectName(u"briefingReverts"_s);
    briefingReverts->setSingleShot(true);
    connect(briefingReverts, &QTimer::timeout, this, &CardHeaderSection::updateBriefingButton);

    connect(title, &QLineEdit::returnPressed, this, [this] {
        // Return leaves the field, which commits.
        commitTitleIfEditing();
        // The focus loss passes through eventFilter, which finds editingTitle already false and
        // writes nothing more, but moves the cursor back to the title's start.
        title->clearFocus();
    });
    connect(reveal, &QPushButton::clicked, this, [this] {
        if (board && card)
            board->revealInFinder(*card);
    });
    connect(locate, &QPushButton::clicked, this, [this] {
        if (board && card)
            board->locate(*card);
    });
    connect(briefing, &QPushButton::clicked, this, [this] {
        if (board && card)
            board->copyBriefing(*card);
    });
    connect(&boardModel, &BoardModel::briefingCopiedAtChanged, this, &CardHeaderSection::updateBriefingButton);
    connect(&boardModel, &BoardModel::resolutionsChanged, this, &CardHeaderSection::refresh);
    connect(&detailModel, &CardDetailModel::newFileCountChanged, this, &CardHeaderSection::refresh);
    connect(&detailModel, &CardDetailModel::errorMessageChanged, this, &CardHeaderSection::refresh);
    // The button was created without text or icon; this call gives it both, and shows "Copied" at
    // once if a copy was made just before the section was built.
    updateBriefingButton();
    refresh();
}

CardHeaderSection::~CardHeaderSection()
{
    // Closing the inspector while typing keeps what was typed.
    title->removeEventFilter(this);
    // Has to happen in the destructor's body, while board and card still exist; the title field
    // itself is a child and is destroyed later, by the QWidget base. The filter is off by then, so
    // a focus loss during the teardown cannot start another commit.
    commitTitleIfEditing();
}

void CardHeaderSection::setCard(const Card& shown)
{
    // The first call counts as another card too: the field is filled, and there is no earlier card
    // to commit to.
    const bool another = !card || card->id != shown.id;
    if (another) {
        // The draft belongs to the card it was typed for.
        const bool wasEditing = editingTitle;
        commitTitleIfEditing();
        // The commit cleared the flag although the field may still hold the keyboard. Without
        // restoring it, no new FocusIn would come and a title typed for the new card would not be
        // written.
        editingTitle = wasEditing;
        const QSignalBlocker quiet(title);
        title->setText(shown.title.value_or(QString()));
        showTitleStart();
    }
    // Stored after the commit above, which writes to the old card. A fresh copy of the same card
    // is stored as well, so the next commit compares the draft with the latest title.
    card = shown;
    title->setPlaceholderText(oneLine(shown.displayName));
    path->setText(shown.displayPath);
    refresh();
}

void CardHeaderSection::commitTitleIfEditing()
{
    if (!editingTitle)
        return;
    // Cleared before the write, so a focus change or hiding that the write sets off does not
    // commit a second time.
    editingTitle = false;
    commitTitle();
}

// Writes only a real change. With "Tax" stored, " Tax " is trimmed to the same text and nothing is
// sent; an emptied field sends no title at all, and the placeholder then shows the display name.
// An untitled card with an empty field compares equal, so it causes no write either.
void CardHeaderSection::commitTitle()
{
    if (!board || !card)
        return;
    const QString trimmed = title->text().trimmed();
    if (trimmed == card->title.value_or(QString()))
        return;
    board->setTitle(trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed), *card);
}

void CardHeaderSection::showTitleStart()
{
    // A field scrolls to keep its cursor in view, and setText leaves the cursor at the end: a long title
    // would show its end and cut its beginning.
    title->setCursorPosition(0);
}

// Only observes: each event goes on to the base class, so the field still handles its own focus
// changes.
bool CardHeaderSection::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == title) {
        if (event->type() == QEvent::FocusIn) {
            editingTitle = true;
        } else if (event->type() == QEvent::FocusOut) {
            // Another window or a popup taking the keyboard for a while is no leaving of the field.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // In these two cases editingTitle stays true and the draft stays open, so that hiding
            // the section, showing another card or destroying it still commits the text.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                commitTitleIfEditing();
                showTitleStart();
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CardHeaderSection::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system, for example when the window is minimised,
    // and leaves the draft open. Being hidden by the program counts as leaving the field.
    if (!event->spontaneous())
        commitTitleIfEditing();
}

void CardHeaderSection::updateBriefingButton()
{
    bool copied = false;
    if (board && board->briefingCopiedAt()) {
        // A copy time in the future counts as just now.
        const qint64 since = board->briefingCopiedAt()->msecsTo(board->platform().clock());
        // The timer is set to the time that remains. A copy 1000 ms ago starts it with 2500 - 1000
        // = 1500 ms; one 400 ms in the future is taken as 0 and gets the full 2500; at exactly
        // 2500 the button is back to normal. When the timer fires, this method runs again and
        // reads the clock afresh, so an early firing just starts it for the rest.
        copied = since < copiedMilliseconds;
        if (copied)
            briefingReverts->start(
                int(std::clamp<qint64>(copiedMilliseconds - std::max<qint64>(since, 0), 1, copiedMilliseconds)));
    }
    if (!copied)
        briefingReverts->stop();
    briefing->setText(copied ? tr("Copied") : tr("Copy Briefing"));
    briefing->setIcon(Symbols::icon(copied ? u"checkmark"_s : u"doc.on.doc"_s));
}

void CardHeaderSection::refresh()
{
    // Without a board or a card the button is hidden, which is also the state between construction
    // and the first setCard.
    locate->setVisible(board && card && board->isStranded(*card));
    const qint64 count = detail ? detail->newFileCount() : 0;
    // At zero the row is hidden, so the plural text it is still given does not show.
    newFiles->setVisible(count > 0);
    newFilesText->setText(count == 1 ? tr("1 new file since you last opened this")
                                     : tr("%1 new files since you last opened this").arg(count));
    const std::optional<QString> message = detail ? detail->errorMessage() : std::nullopt;
    error->setVisible(message.has_value());
    error->setMessage(message.value_or(QString()));
}

} // namespace plenko
