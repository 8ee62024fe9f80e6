/*
 * Shows one file at a time in a stack of pages, one of which is blank while the file is being
 * read. Setting a URL updates the titles and starts a numbered load; a local file is read on a
 * worker thread, and the result comes back to the main thread. Only the result of the latest load
 * is displayed, which fills the page that fits its kind and then announces it. The sheet's buttons
 * and shortcut close it or pass the current URL to the open callback.
 */
#include "card_detail/widgets/QuickLookSheet.h"

#include "card_detail/widgets/PicturePreview.h"
#include "card_detail/widgets/SectionParts.h"
#include "widgets/ColouredLabel.h"
#include "widgets/ElidedLabel.h"
#include "widgets/PlatformColors.h"
#include "widgets/SymbolView.h"
#include "widgets/TextStyle.h"

#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

// These values are indexes into the stacked widget, so they must follow the order in which the
// constructor adds the pages.
enum Page { loadingPage, picturePage, textPage, filePage };

// The path is taken by value because the coroutine outlives the call that started it; a reference
// could dangle once it suspends. While the worker reads, awaiting the future leaves the event loop
// running.
QCoro::Task<FilePreview> readInBackground(QString path)
{
    QFuture<FilePreview> reading = QtConcurrent::run([path] { return FilePreview::load(path); });
    FilePreview preview = co_await reading;
    co_return preview;
}

// File names and kinds come from outside, so they are set as plain text and markup in them is not
// rendered. Long ones wrap.
QLabel* plainLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

QuickLookSheet::QuickLookSheet(QUrl url, Dismiss dismissAction, Open openAction, QWidget* parent)
    : SheetDialog(std::move(dismissAction), parent)
    , openFile(std::move(openAction))
{
    setObjectName(u"quickLookSheet"_s);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(10, 10, 10, 10);
    title = new ElidedLabel(this);
    title->setObjectName(u"previewTitle"_s);
    title->setFont(textStyleFont(TextStyle::headline));
    auto* doneButton = new QPushButton(tr("Done"), this);
    doneButton->setObjectName(u"done"_s);
    // Makes Return press Done.
    doneButton->setDefault(true);
    header->addWidget(title, 1);
    header->addWidget(doneButton);
    column->addLayout(header);

    column->addWidget(makeDivider(this));

    pages = new QStackedWidget(this);
    pages->setObjectName(u"previewArea"_s);
    pages->setMinimumSize(520, 420);
    // The blank loading page; it has to be added first to get index 0.
    pages->addWidget(new QWidget(pages));

    picture = new PicturePreview(pages);
    picture->setObjectName(u"previewPicture"_s);
    pages->addWidget(picture);

    auto* textPageWidget = new QWidget(pages);
    auto* textColumn = new QVBoxLayout(textPageWidget);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(0);
    text = new QPlainTextEdit(textPageWidget);
    text->setObjectName(u"previewText"_s);
    text->setReadOnly(true);
    text->setFrameShape(QFrame::NoFrame);
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Comes after setReadOnly, which sets interaction flags of its own and would drop the keyboard
    // selection if it ran later.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPixelSize(12);
    text->setFont(fixed);
    text->document()->setDocumentMargin(10);
    cutNote = new ColouredLabel(
        PlatformColor::tertiaryText, tr("Only the beginning of this file is shown."), textPageWidget);
    cutNote->setObjectName(u"previewCut"_s);
    cutNote->setFont(textStyleFont(TextStyle::caption));
    cutNote->setContentsMargins(10, 4, 10, 4);
    textColumn->addWidget(text, 1);
    textColumn->addWidget(cutNote);
    pages->addWidget(textPageWidget);

    auto* filePageWidget = new QWidget(pages);
    auto* fileColumn = new QVBoxLayout(filePageWidget);
    fileColumn->setSpacing(6);
    fileColumn->addStretch(1);
    fileColumn->addWidget(
        new SymbolView(u"doc"_s, PlatformColor::secondaryText, 56, filePageWidget), 0, Qt::AlignHCenter);
    fileName = plainLabel(u"previewFileName"_s, filePageWidget);
    fileName->setFont(textStyleFont(TextStyle::headline));
    fileKind = plainLabel(u"previewFileKind"_s, filePageWidget);
    fileSize = plainLabel(u"previewFileSize"_s, filePageWidget);
    for (QLabel* label : {fileKind, fileSize}) {
        QPalette dim = label->palette();
        dim.setColor(QPalette::WindowText, platformColor(PlatformColor::secondaryText, *this));
        label->setPalette(dim);
    }
    auto* openButton = new QPushButton(tr("Open"), filePageWidget);
    openButton->setObjectName(u"openFile"_s);
    // Keeps Open from becoming the default button when it has focus, so that Return stays with
    // Done.
    openButton->setAutoDefault(false);
    fileColumn->addWidget(fileName);
    fileColumn->addWidget(fileKind);
    fileColumn->addWidget(fileSize);
    fileColumn->addSpacing(6);
    fileColumn->addWidget(openButton, 0, Qt::AlignHCenter);
    fileColumn->addStretch(1);
    pages->addWidget(filePageWidget);
    column->addWidget(pages, 1);

    connect(doneButton, &QPushButton::clicked, this, &QDialog::accept);
    auto* period = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Period), this);
    connect(period, &QShortcut::activated, this, &QDialog::reject);
    connect(openButton, &QPushButton::clicked, this, [this] {
        // Reads the URL at the time of the click, so after setUrl the button opens the new file.
        if (openFile)
            openFile(shown);
    });

    resize(720, 560);
    // Comes last, since loading touches the title and the pages built above.
    setUrl(url);
}

void QuickLookSheet::setUrl(const QUrl& url)
{
    // The same URL is not read again, whether its load is finished or still running. The count
    // lets the very first call through even when its URL is empty and so equals the initial value
    // of shown.
    if (url == shown && (loaded || loads > 0))
        return;
    shown = url;
    const QString name = url.fileName();
    title->setText(name);
    setPlainWindowTitle(name);
    load();
}

void QuickLookSheet::load()
{
    // Each load takes the next number and its callback keeps it. If a second file is chosen while
    // load 1 is running, loads becomes 2, and the late result of load 1 no longer matches and is
    // dropped. The earlier read is not cancelled.
    const quint64 number = ++loads;
    // Cleared at once so that preview() does not return the previous file while the new one is
    // being read.
    loaded.reset();
    pages->setCurrentIndex(loadingPage);
    auto done = [this, number](FilePreview preview) {
        // A file chosen since replaces this one.
        if (loads == number)
            display(std::move(preview));
    };
    // Without a local path there is nothing to read, so a preview holding just the name is
    // displayed right away. In this case display runs before setUrl returns, and for the first URL
    // within the constructor.
    if (!shown.isLocalFile()) {
        FilePreview nothing;
        nothing.name = shown.fileName();
        done(std::move(nothing));
        return;
    }
    // Read off the main thread; a sheet closed meanwhile drops what was read.
    QCoro::connect(readInBackground(shown.toLocalFile()), this, std::move(done));
}

// Fills the widgets of one page before switching to it, so old content does not show through. The
// other pages keep what they had until their next use.
void QuickLookSheet::display(FilePreview preview)
{
    switch (preview.kind) {
    case FilePreview::Kind::picture:
        picture->setPicture(preview.picture);
        pages->setCurrentIndex(picturePage);
        break;
    case FilePreview::Kind::text:
        text->setPlainText(preview.text);
        cutNote->setVisible(preview.isTextCut);
        pages->setCurrentIndex(textPage);
        break;
    case FilePreview::Kind::file:
        fileName->setText(preview.name);
        fileKind->setText(preview.kindText);
        fileKind->setVisible(!preview.kindText.isEmpty());
        fileSize->setText(preview.size ? QLocale().formattedDataSize(*preview.size) : QString());
        // Visibility follows whether a size is known, not its value: a size of 0 is still shown, a
        // missing one hides the label.
        fileSize->setVisible(preview.size.has_value());
        pages->setCurrentIndex(filePage);
        break;
    }
    // The preview is moved away here, so its fields must be used before this line; the signal
    // comes after it so that a listener finds preview() already set.
    loaded = std::move(preview);
    Q_EMIT previewShown();
}

} // namespace plenko
