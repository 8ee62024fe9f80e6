#include "board_views/MenuText.h"

#include "board_views/MnemonicText.h"

namespace plenko {

QString oneLine(QString text)
{
    for (QChar& c : text) {
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return text;
}

QString menuText(const QString& text)
{
    return escapedMnemonics(oneLine(text));
}

} // namespace plenko
