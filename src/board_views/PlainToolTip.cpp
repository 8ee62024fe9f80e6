#include "board_views/PlainToolTip.h"

namespace plenko {

using namespace Qt::StringLiterals;

QString plainToolTip(const QString& text)
{
    if (text.isEmpty())
        return text;
    // Unwrapped, as Qt shows a plain tooltip: a rich one would be folded at every slash of a path.
    return u"<p style='white-space:pre'>"_s + text.toHtmlEscaped() + u"</p>"_s;
}

} // namespace plenko
