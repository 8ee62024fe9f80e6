/*
 * Puts a symbol, a line edit and a clear button into one frame that the widget paints itself.
 * Typing and clicks on the button go out as signals, and the owner answers through setText.
 * followText keeps the button's visibility in step with the text, and recolour keeps the line
 * edit's palette in step with the widget's.
 */
#include "board/widgets/SearchField.h"

#include "board/widgets/FilterBarPalette.h"
#include "widgets/FaceShapes.h"
#include "widgets/SymbolButton.h"
#include "widgets/SymbolView.h"
#include "widgets/ViewFont.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

constexpr int symbolSize = 11;
constexpr int fieldWidth = 190;
constexpr qreal radius = 7;

} // namespace

SearchField::SearchField(QWidget* parent)
    : QWidget(parent)
{
    auto* glass = new SymbolView(u"magnifyingglass"_s, FilterBarPalette::muted(), symbolSize);
    glass->setObjectName(u"searchSymbol"_s);
    field = new QLineEdit;
    field->setObjectName(u"search"_s);
    field->setFrame(false);
    field->setFont(viewFont(12.5));
    field->setFixedWidth(fieldWidth);
    field->setPlaceholderText(tr("Search folders"));
    clear = new SymbolButton(u"xmark.circle.fill"_s, FilterBarPalette::muted(), symbolSize);
    clear->setObjectName(u"clearSearch"_s);
    clear->setAccessibleName(tr("Clear search"));
    clear->setCursor(Qt::ArrowCursor);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 5, 10, 5);
    layout->setSpacing(6);
    layout->addWidget(glass);
    layout->addWidget(field);
    layout->addWidget(clear);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    // QLineEdit emits textEdited for the user's edits only, so a setText from the owner is not
    // reported back to it. textChanged comes for both, which the button's visibility needs.
    connect(field, &QLineEdit::textEdited, this, &SearchField::textEdited);
    connect(field, &QLineEdit::textChanged, this, &SearchField::followText);
    // The click leaves the text as it is; it disappears once the owner sets an empty one.
    connect(clear, &QAbstractButton::clicked, this, &SearchField::clearRequested);
    recolour();
    // An empty new field has emitted no textChanged, so the button has to be hidden by hand.
    followText();
}

QString SearchField::text() const
{
    return field->text();
}

void SearchField::setText(const QString& text)
{
    // QLineEdit::setText moves the cursor to the end and drops the undo history, even for equal
    // text.
    if (field->text() != text)
        field->setText(text);
}

void SearchField::followText()
{
    // Blanks count as text here: the button shows whenever there is anything to clear.
    clear->setVisible(!field->text().isEmpty());
}

void SearchField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    fillOutlined(painter, QRectF(rect()), radius, FilterBarPalette::fieldFill().resolve(*this),
        FilterBarPalette::fieldBorder().resolve(*this));
}

void SearchField::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The colours in the line edit's palette are resolved values and do not follow a switch
    // between light and dark by themselves. recolour sets the palette of the child, not of this
    // widget, so it does not lead back here.
    if (event->type() == QEvent::PaletteChange)
        recolour();
}

void SearchField::recolour()
{
    // The field draws no background of its own: the frame's fill shows through; its text takes the
    // bar's title colour.
    QPalette own = field->palette();
    own.setColor(QPalette::Base, Qt::transparent);
    own.setColor(QPalette::Text, FilterBarPalette::title().resolve(*this));
    own.setColor(QPalette::PlaceholderText, FilterBarPalette::muted().resolve(*this));
    field->setPalette(own);
}

} // namespace plenko
