/*
 * Draws a colour button and fills its menu. The button holds only the current colour text:
 * painting reads it for the swatch, and the menu is rebuilt from it just before it shows. Picking
 * an entry emits chosen and leaves the current text alone; the button changes when the owner calls
 * setSelection.
 */
#include "board/widgets/ColorChoice.h"

#include "storage/ProjectPalette.h"
#include "widgets/FaceShapes.h"
#include "widgets/PlatformColors.h"
#include "widgets/Swatch.h"
#include "widgets/Symbols.h"

#include <QMenu>
#include <QPainter>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

constexpr qreal swatchSize = 12;
constexpr qreal chevronSize = 7;
constexpr qreal spacing = 3;
constexpr qreal horizontalPadding = 5;
constexpr qreal verticalPadding = 3;
constexpr qreal radius = 5;

} // namespace

ColorChoice::ColorChoice(QString selection, QWidget* parent)
    : QToolButton(parent)
    , current(std::move(selection))
{
    setPopupMode(QToolButton::InstantPopup);
    setToolTip(tr("Change colour"));
    setAccessibleName(tr("Change colour"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* menu = new QMenu(this);
    setMenu(menu);
    connect(menu, &QMenu::aboutToShow, this, &ColorChoice::rebuildMenu);
}

void ColorChoice::setSelection(const QString& color)
{
    if (current == color)
        return;
    // A repaint is enough: the size is the same for every colour, and the menu takes its mark from
    // here when it next opens.
    current = color;
    update();
}

void ColorChoice::rebuildMenu()
{
    QMenu* entries = menu();
    // Clearing deletes the menu's own actions, and their connections go with them, so repeated
    // openings do not pile up entries.
    entries->clear();
    for (const ProjectPalette::Slot& slot : ProjectPalette::slots()) {
        QAction* action = entries->addAction(slot.name);
        action->setObjectName(u"color-"_s + slot.name);
        // Compared exactly: a stored colour in another letter case marks no slot.
        Symbols::apply(*action, current == slot.light ? u"largecircle.fill.circle"_s : u"circle.fill"_s);
        // The handler runs long after the loop, so it keeps its own copy of the text.
        const QString light = slot.light;
        connect(action, &QAction::triggered, this, [this, light] { Q_EMIT chosen(light); });
    }
}

QSize ColorChoice::sizeHint() const
{
    // 5 + 12 + 3 + 7 + 5 makes 32 wide, and 3 + 12 + 3 makes 18 high.
    return QSize(static_cast<int>(horizontalPadding + swatchSize + spacing + chevronSize + horizontalPadding),
        static_cast<int>(verticalPadding + swatchSize + verticalPadding));
}

void ColorChoice::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face(rect());
    QColor fill = platformColor(PlatformColor::quaternaryFill, *this);
    // Held down, the fill doubles its opacity, capped at opaque: 0.1 becomes 0.2, 0.7 becomes 1.
    if (isDown())
        fill.setAlphaF(std::min(1.0f, fill.alphaF() * 2));
    fillRounded(painter, face, radius, fill);

    const qreal middle = face.center().y();
    Swatch::paint(painter, QRectF(horizontalPadding, middle - swatchSize / 2, swatchSize, swatchSize), current,
        swatchSize, true, palette());
    const QRectF chevron(horizontalPadding + swatchSize + spacing, middle - chevronSize / 2, chevronSize, chevronSize);
    Symbols::paint(painter, chevron, u"chevron.down"_s, platformColor(PlatformColor::secondaryText, *this));
}

} // namespace plenko
