/*
 * Builds a fixed-size sheet around a plain text editor and hands the edited text to a callback.
 * Each edit compares the trimmed draft with the trimmed original and switches the Save button
 * accordingly. The button and the keyboard shortcuts meet in one save routine, which repeats that
 * check, runs the callback and then accepts the dialog. Cancel goes to reject instead and leaves
 * the callback alone.
 */
#include "card_detail/widgets/MarkdownEditorSheet.h"

#include "card_detail/widgets/SectionParts.h"
#include "widgets/ColouredLabel.h"
#include "widgets/PlatformColors.h"
#include "widgets/TextStyle.h"

#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

// The value is set as a pixel size with any fraction dropped, so 13 gives a font of 13 pixels.
QFont monospaced(qreal points)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(int(points));
    return font;
}

} // namespace

MarkdownEditorSheet::MarkdownEditorSheet(const QString& title, const QString& subtitle, const QString& placeholder,
    const QString& text, Save saveAction, Dismiss dismissAction, QWidget* parent)
    : SheetDialog(std::move(dismissAction), parent)
    , save(std::move(saveAction))
{
    setObjectName(u"markdownEditorSheet"_s);
    setPlainWindowTitle(title);
    setFixedSize(620, 460);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QVBoxLayout;
    header->setContentsMargins(16, 16, 16, 10);
    header->setSpacing(2);
    auto* heading = new QLabel(title, this);
    heading->setObjectName(u"sheetTitle"_s);
    // Keeps a title that contains markup from being rendered, as QLabel would otherwise guess the
    // format from the text.
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(textStyleFont(TextStyle::headline));
    auto* explanation = new ColouredLabel(PlatformColor::secondaryText, subtitle, this);
    explanation->setObjectName(u"sheetSubtitle"_s);
    explanation->setWordWrap(true);
    explanation->setFont(textStyleFont(TextStyle::caption));
    header->addWidget(heading);
    header->addWidget(explanation);
    column->addLayout(header);
    column->addWidget(makeDivider(this));

    editor = new QPlainTextEdit(this);
    editor->setObjectName(u"markdownEditor"_s);
    editor->setFrameShape(QFrame::NoFrame);
    editor->setFont(monospaced(13));
    // Filled before textChanged is connected below: updateSave uses saveButton, which does not
    // exist yet at this point.
    editor->setPlainText(text);
    editor->setPlaceholderText(placeholder);
    // Tab types a tab character here instead of moving to the next control.
    editor->setTabChangesFocus(false);
    editor->setMinimumHeight(320);
    // On the sheet's own ground, its text in line with the heading.
    editor->document()->setDocumentMargin(16);
    // The viewport's own fill and the palette's Base colour both have to go for the sheet to show
    // through.
    editor->viewport()->setAutoFillBackground(false);
    QPalette editing = editor->palette();
    editing.setColor(QPalette::Base, Qt::transparent);
    editing.setColor(QPalette::PlaceholderText, platformColor(PlatformColor::tertiaryText, editing));
    editor->setPalette(editing);
    column->addWidget(editor, 1);
    column->addWidget(makeDivider(this));

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(16, 12, 16, 12);
    footer->setSpacing(10);
    // Our own fixed text, whose samples are rendered as what they stand for.
    auto* hint = new ColouredLabel(PlatformColor::tertiaryText, QString(), this);
    hint->setObjectName(u"syntaxHint"_s);
    hint->setTextFormat(Qt::RichText);
    // The non-breaking spaces keep the gaps between samples, since rich text collapses ordinary
    // runs of spaces.
    hint->setText(tr("<b>bold</b>&nbsp;&nbsp;<i>italic</i>&nbsp;&nbsp;<code>code</code>&nbsp;&nbsp;- "
                     "list&nbsp;&nbsp;## heading"));
    hint->setTextInteractionFlags(Qt::TextSelectableByMouse);
    hint->setFont(monospaced(10));
    footer->addWidget(hint);
    footer->addStretch(1);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(u"cancel"_s);
    cancel->setAutoDefault(false);
    saveButton = new QPushButton(tr("Save"), this);
    saveButton->setObjectName(u"save"_s);
    // Return belongs to the editor, where it breaks the line; Save has Ctrl+Return.
    saveButton->setAutoDefault(false);
    saveButton->setToolTip(tr("Save (Ctrl+Return)"));
    footer->addWidget(cancel);
    footer->addWidget(saveButton);
    column->addLayout(footer);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(saveButton, &QPushButton::clicked, this, &MarkdownEditorSheet::saveDraft);
    // Qt tells the main Return key from the keypad's Enter, so each needs its own shortcut.
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &MarkdownEditorSheet::saveDraft);
    }
    connect(editor, &QPlainTextEdit::textChanged, this, &MarkdownEditorSheet::updateSave);

    // Must be set before updateSave, which compares against it; the first call then leaves Save
    // disabled, as nothing has been edited.
    originalTrimmed = text.trimmed();
    updateSave();
}

QString MarkdownEditorSheet::draft() const
{
    return editor->toPlainText();
}

// Whitespace at either end does not count: with the original "Ship it" and a newline after it, the
// draft "  Ship it" is unchanged, while "Ship it!" is a change. An emptied draft is a change too,
// unless the original was blank.
bool MarkdownEditorSheet::isUnchanged() const
{
    return draft().trimmed() == originalTrimmed;
}

void MarkdownEditorSheet::updateSave()
{
    saveButton->setEnabled(!isUnchanged() && !hasClosed());
}

// The shortcuts do not pass through the button, so its disabled state does not stop them; the test
// here does, and it also keeps a closed sheet from saving again.
void MarkdownEditorSheet::saveDraft()
{
    if (hasClosed() || isUnchanged())
        return;
    // Saved first, then dismissed as every other way out is.
    QPointer<MarkdownEditorSheet> self(this);
    if (save)
        save(draft());
    // The callback may delete the sheet, in which case the guarded pointer is null and accept must
    // not be called.
    if (self)
        accept();
}

void MarkdownEditorSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    editor->setFocus(Qt::OtherFocusReason);
}

} // namespace plenko
