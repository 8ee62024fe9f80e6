/*
 * Colours a label's text through the label's own palette, and does so again when its palette or
 * parent changes. Setting that palette raises the same change event, so a flag and a comparison
 * keep recolour() from running in circles.
 */
#include "widgets/ColouredLabel.h"

#include <QEvent>
#include <QGuiApplication>

namespace plenko {

ColouredLabel::ColouredLabel(Colour colour, const QString& text, QWidget* parent)
    : QLabel(parent)
    , tint(std::move(colour))
{
    // The format comes before the text, so that the text is never read as markup.
    setTextFormat(Qt::PlainText);
    setText(text);
    recolour();
}

void ColouredLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if ((event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange) && !recolouring)
        recolour();
}

void ColouredLabel::recolour()
{
    // The appearance is read from the surroundings: this label's own text colour is the one being set.
    const QPalette around = parentWidget() ? parentWidget()->palette() : QGuiApplication::palette();
    const QColor wanted = std::holds_alternative<PlatformColor>(tint)
        ? platformColor(std::get<PlatformColor>(tint), around)
        : std::get<AdaptiveColor>(tint).resolve(around);
    if (palette().color(QPalette::WindowText) == wanted)
        return;
    recolouring = true;
    QPalette own = palette();
    own.setColor(QPalette::WindowText, wanted);
    setPalette(own);
    recolouring = false;
}

} // namespace plenko
