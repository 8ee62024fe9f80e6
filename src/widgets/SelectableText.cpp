/*
 * Turns a read-only text edit into a label that sets its own height and colours. A new text, width
 * or font leads to fitHeight, and a new palette or parent leads to recolour. Both change
 * properties that send events back to this widget, so each has a guard that ends the loop.
 */
#include "widgets/SelectableText.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace plenko {

SelectableText::SelectableText(int mostLines, PlatformColor colour, QWidget* parent)
    : QTextEdit(parent)
    , lines(mostLines)
    , tint(colour)
{
    setReadOnly(true);
    setAcceptRichText(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::ClickFocus);
    // Without a margin the document's height is that of its lines alone, which fitHeight compares
    // with whole line heights.
    document()->setDocumentMargin(0);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    recolour();
    fitHeight();
}

void SelectableText::recolour()
{
    // The appearance is read from the surroundings: this widget's own colours are the ones being set.
    const QPalette around = parentWidget() ? parentWidget()->palette() : palette();
    QPalette own = palette();
    own.setColor(QPalette::Base, Qt::transparent);
    own.setColor(QPalette::Text, platformColor(tint, around));
    if (own == palette())
        return;
    // setPalette delivers a PaletteChange before it returns; the flag keeps changeEvent from
    // calling recolour again inside this call.
    recolouring = true;
    setPalette(own);
    recolouring = false;
}

void SelectableText::setText(const QString& text)
{
    // Setting the same text again would drop the user's selection.
    if (toPlainText() == text)
        return;
    setPlainText(text);
    fitHeight();
}

void SelectableText::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    fitHeight();
}

void SelectableText::changeEvent(QEvent* event)
{
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitHeight();
    if ((event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange) && !recolouring)
        recolour();
}

void SelectableText::fitHeight()
{
    document()->setTextWidth(viewport()->width());
    const qreal lineHeight = QFontMetricsF(font()).lineSpacing();
    // With a line spacing of 16 and at most 3 lines, a document 80 high gets 48, and one 32 high
    // gets 32. The next line keeps at least one line's height.
    const qreal wanted = std::min(document()->size().height(), lineHeight * lines);
    const int height = std::max(int(std::ceil(lineHeight)), int(std::ceil(wanted)));
    // A new height brings another resizeEvent and so another fitHeight, which finds nothing left
    // to change and stops.
    if (height != this->height() || minimumHeight() != height)
        setFixedHeight(height);
}

} // namespace plenko
