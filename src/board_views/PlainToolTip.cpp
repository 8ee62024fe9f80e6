#include "board_views/PlainToolTip.h"

#include <QTextDocument>

namespace plenko {

QString plainToolTip(const QString& text)
{
    if (text.isEmpty())
        return text;
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

} // namespace plenko
