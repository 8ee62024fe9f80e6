/*
 * Lays out a symbol, a wrapping message and a dismiss button in a row over a background it paints
 * itself. Pressing the button only runs the callback handed in; the banner neither hides itself
 * nor clears its message, so that is up to its owner.
 */
#include "widgets/ErrorBanner.h"

#include "widgets/ColouredLabel.h"
#include "widgets/LinkButton.h"
#include "widgets/StatusPalette.h"
#include "widgets/SymbolView.h"
#include "widgets/ViewFont.h"

#include <QHBoxLayout>
#include <QPainter>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

AdaptiveColor background()
{
    return StatusPalette::dynamicColor(u"#2B2418"_s, u"#F7EFDD"_s);
}

AdaptiveColor bottomRule()
{
    return StatusPalette::dynamicColor(u"#4A3C22"_s, u"#EFE2C6"_s);
}

} // namespace

ErrorBanner::ErrorBanner(std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"errorBanner"_s);
    auto* icon = new SymbolView(
        u"exclamationmark.triangle.fill"_s, StatusPalette::dynamicColor(u"#E5C07B"_s, u"#7A5B12"_s), 14);
    icon->setObjectName(u"icon"_s);
    text = new ColouredLabel(StatusPalette::dynamicColor(u"#EFECE6"_s, u"#1A1917"_s));
    text->setObjectName(u"message"_s);
    text->setFont(viewFont(12));
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text->setCursor(Qt::IBeamCursor);
    text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    button = new LinkButton(tr("Dismiss"));
    button->setObjectName(u"dismiss"_s);
    button->setFont(viewFont(12));
    // The callback lives in the connection, and `this` as context ends that connection with the
    // banner. An empty callback makes the button do nothing.
    connect(button, &LinkButton::clicked, this, [dismiss = std::move(dismiss)] {
        if (dismiss)
            dismiss();
    });

    // Set on the banner, so adding the icon, text and button, which were made without a parent,
    // makes them its children.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 9, 14, 9);
    layout->setSpacing(8);
    layout->addWidget(icon, 0, Qt::AlignTop);
    // The stretch gives the message all spare width; top alignment keeps icon and button beside
    // the first line when it wraps.
    layout->addWidget(text, 1, Qt::AlignTop);
    layout->addWidget(button, 0, Qt::AlignTop);
}

QString ErrorBanner::message() const
{
    return text->text();
}

void ErrorBanner::setMessage(const QString& message)
{
    text->setText(message);
}

void ErrorBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), background().resolve(*this));
    // Drawn after the background, which would cover it otherwise. At a height of 40 it fills row
    // 39, inside the bottom margin.
    painter.fillRect(QRect(0, height() - 1, width(), 1), bottomRule().resolve(*this));
}

} // namespace plenko
