/*
 * Turns SQL written over several lines into one short line: it cuts the text at line breaks, trims
 * each piece, drops the empty ones and joins the rest with single spaces.
 */
#include "storage/SummarizedSQL.h"

#include "core/Graphemes.h"

#include <QStringList>

namespace plenko {

namespace {

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case 0x0A: // LF
    case 0x0B: // VT
    case 0x0C: // FF
    case 0x0D: // CR
    case 0x85: // NEL
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

// The tab is a control character in Unicode, not a space separator, so it needs its own test.
bool isHorizontalSpace(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QString trimmedHorizontally(QStringView piece)
{
    qsizetype begin = 0;
    qsizetype end = piece.size();
    while (begin < end && isHorizontalSpace(piece[begin]))
        ++begin;
    while (end > begin && isHorizontalSpace(piece[end - 1]))
        --end;
    return piece.sliced(begin, end - begin).toString();
}

} // namespace

QString summarizedSQL(const QString& sql)
{
    QStringList pieces;
    qsizetype start = 0;
    // i goes one past the last character so that the final piece, which no break ends, is taken
    // too. CR LF leaves an empty piece between its two characters, which is dropped: "SELECT a\r\n
    // FROM t" becomes "SELECT a FROM t".
    for (qsizetype i = 0; i <= sql.size(); ++i) {
        if (i == sql.size() || isLineBreak(sql[i])) {
            const QString piece = trimmedHorizontally(QStringView(sql).sliced(start, i - start));
            if (!piece.isEmpty())
                pieces.append(piece);
            start = i + 1;
        }
    }
    // Spaces inside a piece stay as they are. Below, 117 characters and the three dots add up to
    // the limit of 120.
    const QString joined = pieces.join(u' ');

    // Characters are counted as the user sees them (grapheme clusters), not as UTF-16 units.
    return truncatedGraphemes(joined, 120, 117, u"...");
}

} // namespace plenko
