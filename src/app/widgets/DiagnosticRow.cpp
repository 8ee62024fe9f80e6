/*
 * Lays out a labelled value with a signal symbol and an optional caption beneath. The three
 * symbols are created up front, and setSignal() merely switches which one is visible, so a row can
 * change its signal later without touching the layout. The labels themselves hold the texts, and
 * the getters read them back from there.
 */
#include "app/widgets/DiagnosticRow.h"

#include "app/widgets/FormSection.h"
#include "widgets/ColouredLabel.h"
#include "widgets/SymbolView.h"
#include "widgets/ViewFont.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

constexpr Qt::TextInteractionFlags selectable = Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;

// A value that asks for the width of its text on one line and wraps only when the row is narrower, so
// that its signal stands right before it.
class ValueLabel final : public QLabel {
public:
    using QLabel::QLabel;

    // The width is that of the text on one line plus the margins and 2 pixels of slack against
    // wrapping too early: a text 100 wide without margins asks for 102. The height is then worked
    // out for that width.
    QSize sizeHint() const override
    {
        const QMargins margins = contentsMargins();
        const int width = fontMetrics().horizontalAdvance(text()) + margins.left() + margins.right() + 2;
        return QSize(width, heightForWidth(width));
    }
};

QLabel* plainLabel(QLabel* label)
{
    // Plain text shows paths and messages literally, even when they contain something that looks
    // like markup.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(selectable);
    return label;
}

} // namespace

DiagnosticRow::DiagnosticRow(const QString& label, const QString& value, Signal signal, Style style,
    const std::optional<QString>& detail, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    setRowMargins(*layout);
    layout->setSpacing(12);
    labelText = plainLabel(new QLabel(label));
    layout->addWidget(labelText, 0, Qt::AlignTop);

    auto* trailing = new QVBoxLayout;
    trailing->setSpacing(2);
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    line->addStretch();
    // Ordered as the enumerators ok, warning and problem, because the loop index is cast to
    // Signal. Neutral comes fourth and has no symbol.
    const PlatformColor colours[] = {PlatformColor::green, PlatformColor::orange, PlatformColor::red};
    for (int i = 0; i < 3; ++i) {
        symbols[i] = new SymbolView(symbolName(Signal(i)), colours[i], 14);
        line->addWidget(symbols[i], 0, Qt::AlignTop);
    }
    valueText = plainLabel(new ValueLabel(value));
    valueText->setObjectName(u"value"_s);
    valueText->setWordWrap(true);
    valueText->setAlignment(Qt::AlignRight | Qt::AlignTop);
    if (style == Style::monospaced) {
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPixelSize(12);
        valueText->setFont(mono);
    }
    // The signal stands right before the value, whose lines keep to the trailing edge.
    line->addWidget(valueText, 0);
    trailing->addLayout(line);

    detailText = plainLabel(makeCaption(detail.value_or(QString())));
    detailText->setObjectName(u"detail"_s);
    detailText->setAlignment(Qt::AlignRight | Qt::AlignTop);
    detailText->setVisible(detail.has_value());
    trailing->addWidget(detailText);
    layout->addLayout(trailing, 1);

    setSignal(signal);
}

QString DiagnosticRow::label() const
{
    return labelText->text();
}

QString DiagnosticRow::value() const
{
    return valueText->text();
}

std::optional<QString> DiagnosticRow::detail() const
{
    // isHidden() tells whether the label itself was hidden. isVisible() would also be false while
    // the window is not yet shown. A detail that is present but empty comes back as an empty
    // string, not as none.
    if (detailText->isHidden())
        return std::nullopt;
    return detailText->text();
}

void DiagnosticRow::setValue(const QString& value)
{
    valueText->setText(value);
}

void DiagnosticRow::setSignal(Signal signal)
{
    // Neutral has the value 3, which matches no index, so all three symbols are hidden.
    shownSignal = signal;
    for (int i = 0; i < 3; ++i)
        symbols[i]->setVisible(static_cast<int>(signal) == i);
}

QString DiagnosticRow::symbolName(Signal signal)
{
    switch (signal) {
    case Signal::ok:
        return u"checkmark.circle.fill"_s;
    case Signal::warning:
        return u"exclamationmark.circle.fill"_s;
    case Signal::problem:
        return u"xmark.circle.fill"_s;
    case Signal::neutral:
        break;
    }
    return QString();
}

} // namespace plenko
