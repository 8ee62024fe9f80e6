/*
 * Prepares text from data so that menus, buttons and tooltips show it literally.
 */
#include "board_views/PlainText.h"

#include <QTextDocument>

namespace plenko {

using namespace Qt::StringLiterals;

QString escapedMnemonics(const QString& text)
{
    QString escaped = text;
    return escaped.replace(u'&', u"&&"_s);
}

QString plainToolTip(const QString& text)
{
    // Converted, even an empty text would gain paragraph tags and no longer be empty.
    if (text.isEmpty())
        return text;
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

} // namespace plenko
