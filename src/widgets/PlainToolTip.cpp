#include "widgets/PlainToolTip.h"

#include <QHelpEvent>
#include <QToolTip>

namespace plenko {

using namespace Qt::StringLiterals;

QString plainToolTip(const QString& text)
{
    if (text.isEmpty())
        return text;
    // Unwrapped, as Qt shows a plain tooltip: a rich one would be folded at every slash of a path.
    return u"<p style='white-space:pre'>"_s + text.toHtmlEscaped() + u"</p>"_s;
}

void showPlainToolTip(const QHelpEvent& event, const QString& text, QWidget* widget, const QRect& area)
{
    // An empty text is how QToolTip hides itself.
    QToolTip::showText(event.globalPos(), plainToolTip(text), widget, area);
}

} // namespace plenko
