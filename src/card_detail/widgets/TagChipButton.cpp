/*
 * Draws a tag as a capsule with a colour swatch, its name and a remove button, and offers a
 * context menu to recolour or remove it. The widget changes no data itself: it emits
 * colourRequested or removeRequested and leaves the rest to whoever is connected. sizeHint,
 * resizeEvent and paintEvent work from the same spacing constants and have to agree, or the name
 * is cut or runs into the button.
 */
#include "card_detail/widgets/TagChipButton.h"
#include "core/IsolatedText.h"

#include "storage/ProjectPalette.h"
#include "widgets/MnemonicText.h"
#include "widgets/PlainToolTip.h"
#include "widgets/PlatformColors.h"
#include "widgets/Swatch.h"
#include "widgets/SymbolButton.h"
#include "widgets/Symbols.h"
#include "widgets/TextStyle.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

constexpr int horizontalPadding = 6;
constexpr int verticalPadding = 2;
constexpr int spacing = 4;
constexpr qreal swatchSize = 6;
constexpr int removeSize = 9;

QFont chipFont()
{
    return textStyleFont(TextStyle::caption);
}

} // namespace

TagChipButton::TagChipButton(Tag tag, QWidget* parent)
    : QWidget(parent)
    , shown(std::move(tag))
{
    setObjectName(u"tagChip"_s);
    setFont(chipFont());
    // Fixed both ways, so a layout gives the chip the size from sizeHint and does not stretch it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(plainToolTip(shown.name));
    auto* mark = new SymbolButton(u"xmark"_s, PlatformColor::secondaryText, removeSize, this);
    mark->setObjectName(u"removeTag"_s);
    mark->setCursor(Qt::PointingHandCursor);
    mark->setToolTip(plainToolTip(tr("Remove from Card")));
    // Kept because the size, the button's position and the room for the name all depend on this
    // button.
    remove = mark;
    connect(mark, &QAbstractButton::clicked, this, &TagChipButton::removeRequested);
}

QSize TagChipButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // With a name 40 wide and a button 13 wide this is 6 + 6 + 4 + 40 + 4 + 13 + 6 = 79.
    const qreal width = horizontalPadding + swatchSize + spacing + metrics.horizontalAdvance(shown.name) + spacing
        + remove->width() + horizontalPadding;
    const qreal height = std::max<qreal>(metrics.height(), remove->height()) + 2 * verticalPadding;
    // Rounded up, because a fraction lost here would leave the name too little room and elide it.
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

void TagChipButton::resizeEvent(QResizeEvent*)
{
    // Right-aligned inside the padding: in a chip 79 wide, a button 13 wide sits at 79 - 6 - 13 =
    // 60.
    remove->move(width() - horizontalPadding - remove->width(), (height() - remove->height()) / 2);
}

void TagChipButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    // A radius of half the height turns both ends into half circles.
    capsule.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    painter.fillPath(capsule, platformColor(PlatformColor::quaternaryFill, palette()));

    const qreal middle = height() / 2.0;
    Swatch::paint(painter, QRectF(horizontalPadding, middle - swatchSize / 2, swatchSize, swatchSize), shown.color,
        swatchSize, false, palette());
    const qreal left = horizontalPadding + swatchSize + spacing;
    // The name runs from 16 to the spacing before the button: with the button at 60 that is 60 - 4
    // - 16 = 40, just the width sizeHint allowed. A narrower chip elides the name, and the width
    // never goes below 0.
    const QRectF nameRect(left, 0, std::max<qreal>(0, remove->x() - spacing - left), height());
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        isolated(QFontMetricsF(font()).elidedText(shown.name, Qt::ElideRight, nameRect.width())));
}

void TagChipButton::fillMenu(QMenu& menu)
{
    QMenu* colours = menu.addMenu(tr("Colour"));
    colours->setObjectName(u"tagColourMenu"_s);
    for (const ProjectPalette::Slot& slot : ProjectPalette::slots()) {
        // Qt reads an ampersand in an action's text as a shortcut mark, so the name is escaped
        // first.
        QAction* choice = colours->addAction(escapedMnemonics(slot.name));
        choice->setData(slot.light);
        // Marked only when the stored text is the slot's exactly, letter case included.
        Symbols::apply(*choice, shown.color == slot.light ? u"largecircle.fill.circle"_s : u"circle.fill"_s);
        // A copy for the lambda to hold, since it runs long after this pass of the loop.
        const QString color = slot.light;
        connect(choice, &QAction::triggered, this, [this, color] { Q_EMIT colourRequested(color); });
    }
    QAction* removal = menu.addAction(tr("Remove from Card"));
    removal->setObjectName(u"removeFromCard"_s);
    connect(removal, &QAction::triggered, this, &TagChipButton::removeRequested);
}

void TagChipButton::contextMenuEvent(QContextMenuEvent* event)
{
    // Not modal, so that nothing runs underneath it in a loop of its own.
    auto* menu = new QMenu(this);
    // popup returns before a choice is made, so the menu has to outlive this handler and delete
    // itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    fillMenu(*menu);
    menu->popup(event->globalPos());
}

} // namespace plenko
