/*
 * Builds the form's rounded box and stacks rows in it with dividers between them. The labelled and
 * caption rows also go through addRow(), which puts a divider before each row but the first and
 * watches the row for being shown or hidden. placeHairlines() then works out all the dividers
 * afresh from the rows' hidden flags. The free functions hold the margins and the caption style,
 * so that rows built elsewhere line up with these.
 */
#include "app/widgets/FormSection.h"

#include "widgets/ColouredLabel.h"
#include "widgets/Divider.h"
#include "widgets/PlatformColors.h"
#include "widgets/ViewFont.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace plenko {

namespace {

// The box the rows sit in, lighter than the window in either appearance, so that the controls' own
// fields stand out of it; with a hairline edge, rounded.
class FormBox final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // The half-pixel inset puts the 1-wide pen on whole pixels: a 200-wide box is outlined
        // from 0.5 to 199.5, so the strokes cover 0 to 1 and 199 to 200.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        const bool dark = appearanceOf(*this) == Appearance::dark;
        painter.fillPath(shape, palette().color(dark ? QPalette::AlternateBase : QPalette::Base));
        painter.setPen(QPen(platformColor(PlatformColor::separator, *this), 1));
        painter.drawPath(shape);
    }
};

} // namespace

FormSection::FormSection(const QString& title, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    titleLabel = new QLabel(title);
    titleLabel->setObjectName(QStringLiteral("sectionTitle"));
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setFont(viewFont(13, QFont::DemiBold));
    titleLabel->setContentsMargins(rowMargin, 0, 0, 0);
    titleLabel->setVisible(!title.isEmpty());
    layout->addWidget(titleLabel);

    box = new FormBox;
    boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 2, 0, 2);
    boxLayout->setSpacing(0);
    layout->addWidget(box);
}

QString FormSection::title() const
{
    return titleLabel->text();
}

void FormSection::addRow(QWidget* row)
{
    // Keeps the hairlines one fewer than the rows: hairlines[i - 1] lies above rowWidgets[i],
    // which placeHairlines() relies on.
    if (!rowWidgets.isEmpty()) {
        // Indented as the rows' text is.
        auto* line = new Divider(box);
        line->setContentsMargins(rowMargin, 0, 0, 0);
        boxLayout->addWidget(line);
        hairlines.append(line);
    }
    // Parented before placeHairlines() runs, since Qt counts a new widget without a parent as
    // hidden.
    row->setParent(box);
    boxLayout->addWidget(row);
    rowWidgets.append(row);
    row->installEventFilter(this);
    placeHairlines();
}

QWidget* FormSection::addLabelledRow(const QString& label, QWidget* control)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    setRowMargins(*line);
    auto* text = new QLabel(label);
    text->setTextFormat(Qt::PlainText);
    text->setBuddy(control);
    line->addWidget(text);
    line->addStretch();
    line->addWidget(control);
    addRow(row);
    return row;
}

// Returns the label, not the row. Hiding the label alone leaves the row's margins and hairline, as
// only the row is watched.
QLabel* FormSection::addCaptionRow(const QString& text)
{
    auto* row = new QWidget;
    auto* column = new QVBoxLayout(row);
    setRowMargins(*column);
    QLabel* caption = makeCaption(text);
    column->addWidget(caption);
    addRow(row);
    return caption;
}

bool FormSection::eventFilter(QObject* watched, QEvent* event)
{
    // These two arrive when the row itself is shown or hidden within its parent, even while the
    // window is off the screen.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        placeHairlines();
    return QWidget::eventFilter(watched, event);
}

void FormSection::placeHairlines()
{
    // A hairline stands above each shown row that follows a shown row.
    bool rowAbove = false;
    for (qsizetype i = 0; i < rowWidgets.size(); ++i) {
        // isVisible() would be false for each row until the window shows. With rows shown, hidden,
        // shown, the first hairline is hidden and the second stays; with only the first row
        // hidden, the second row has none above it.
        const bool shown = !rowWidgets[i]->isHidden();
        if (i > 0)
            hairlines[i - 1]->setVisible(shown && rowAbove);
        rowAbove = rowAbove || shown;
    }
}

void setRowMargins(QLayout& layout)
{
    layout.setContentsMargins(FormSection::rowMargin, 8, FormSection::rowMargin, 8);
}

QHBoxLayout* makeRowLine(QWidget* row)
{
    auto* line = new QHBoxLayout(row);
    setRowMargins(*line);
    line->setSpacing(6);
    return line;
}

QLabel* makeCaption(const QString& text, QWidget* parent)
{
    auto* caption = new ColouredLabel(PlatformColor::secondaryText, text, parent);
    caption->setFont(viewFont(12));
    caption->setWordWrap(true);
    return caption;
}

} // namespace plenko
