/*
 * Draws a framed row of two checkable segments and turns a click on one into a mode. An exclusive
 * QButtonGroup holds the state: a button's id is the number of its BoardMode, so reading, setting
 * and reporting the mode are casts between the two. The picker paints the frame, and the segments
 * then paint themselves on top of it. A click goes out as chosen, while setMode moves the raised
 * segment without that signal.
 */
#include "board/widgets/ModePicker.h"

#include "board/widgets/FilterBarPalette.h"
#include "widgets/FaceShapes.h"
#include "widgets/PlatformColors.h"
#include "widgets/Symbols.h"
#include "widgets/ViewFont.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

constexpr qreal radius = 7;
constexpr qreal inset = 2; // between the frame and a segment
constexpr qreal horizontalPadding = 10;
constexpr qreal verticalPadding = 4;
constexpr qreal symbolSize = 12;
constexpr qreal spacing = 5;

// One segment: a symbol and a title, raised on the field fill while it is on.
class Segment final : public QAbstractButton {
public:
    Segment(const QString& name, const QString& title, QString symbol)
        : symbolName(std::move(symbol))
    {
        setObjectName(name);
        setText(title);
        setCheckable(true);
        setFont(viewFont(12));
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        // A text 40.3 wide gives 10 + 12 + 5 + 40.3 + 10 = 77.3, rounded up to 78 so that the text
        // keeps its full width.
        const qreal width = horizontalPadding + symbolSize + spacing + textWidth(text(), font()) + horizontalPadding;
        const qreal height = verticalPadding + std::max(lineHeight(font()), symbolSize) + verticalPadding;
        return QSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRectF face(rect());
        // Being on goes before being pressed, so a press on the segment that is on changes
        // nothing. The frame's radius of 7 less the inset of 2 gives corners of 5, which run
        // parallel to the frame's.
        if (isChecked()) {
            fillOutlined(painter, face, radius - inset, FilterBarPalette::fieldFill().resolve(*this),
                FilterBarPalette::fieldBorder().resolve(*this));
        } else if (isDown()) {
            fillRounded(painter, face, radius - inset, platformColor(PlatformColor::quaternaryFill, *this));
        }
        const QColor ink
            = isChecked() ? FilterBarPalette::title().resolve(*this) : FilterBarPalette::muted().resolve(*this);
        const qreal middle = face.center().y();
        Symbols::paint(
            painter, QRectF(horizontalPadding, middle - symbolSize / 2, symbolSize, symbolSize), symbolName, ink);
        // The text starts at 10 + 12 + 5 = 27 and may use the room up to the right edge; the
        // padding there comes from the width sizeHint asks for.
        const qreal x = horizontalPadding + symbolSize + spacing;
        drawTextLine(painter, QRectF(x, 0, face.width() - x, face.height()), text(), font(), ink);
    }

private:
    const QString symbolName;
};

} // namespace

ModePicker::ModePicker(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"modePicker"_s);
    group = new QButtonGroup(this);
    group->setExclusive(true);
    group->addButton(
        new Segment(u"modeBoard"_s, tr("Board"), u"rectangle.split.3x1"_s), static_cast<int>(BoardMode::board));
    group->addButton(new Segment(u"modeDueSoon"_s, tr("Due Soon"), u"calendar.badge.exclamationmark"_s),
        static_cast<int>(BoardMode::dueSoon));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(
        static_cast<int>(inset), static_cast<int>(inset), static_cast<int>(inset), static_cast<int>(inset));
    layout->setSpacing(0);
    // The order of allCases is the order from left to right. A mode needs its button in the group
    // before this loop, or segment returns null for it. Adding a button to the layout also makes
    // the picker its parent.
    for (BoardMode mode : allCases<BoardMode>())
        layout->addWidget(segment(mode));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // idClicked also comes for a click on the segment that is already on, so chosen can repeat the
    // current mode.
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { Q_EMIT chosen(static_cast<BoardMode>(id)); });
}

BoardMode ModePicker::mode() const
{
    // checkedId is -1 while no segment is on; the clamp makes that 0 before the cast.
    return static_cast<BoardMode>(std::max(0, group->checkedId()));
}

void ModePicker::setMode(BoardMode mode)
{
    // Silences the group only: the button's own signals still go out. The group being exclusive,
    // turning this segment on turns the other off.
    const QSignalBlocker blocked(group);
    segment(mode)->setChecked(true);
}

QAbstractButton* ModePicker::segment(BoardMode mode) const
{
    return group->button(static_cast<int>(mode));
}

void ModePicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    fillOutlined(painter, QRectF(rect()), radius, platformColor(PlatformColor::quaternaryFill, *this),
        FilterBarPalette::fieldBorder().resolve(*this));
}

} // namespace plenko
