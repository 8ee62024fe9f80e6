/*
 * Walks the text's grapheme boundaries once, noting where the kept part ends, and stops at the
 * first grapheme past the limit.
 */
#include "core/Graphemes.h"

#include <QTextBoundaryFinder>

namespace plenko {

QString truncatedGraphemes(const QString& text, qsizetype limit, qsizetype keep, QStringView ellipsis)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    // With keep at 0 or below the cut falls at the start, so a text that is too long becomes the
    // ellipsis alone.
    qsizetype cutAt = keep <= 0 ? 0 : -1;
    while (graphemes.toNextBoundary() != -1) {
        ++count;
        if (count == keep)
            cutAt = graphemes.position();
        if (count > limit)
            return text.left(cutAt) + ellipsis;
    }
    return text;
}

} // namespace plenko
