/*
 * Wraps a text in a first-strong isolate when some character in it could reorder its surroundings,
 * and returns it untouched otherwise.
 */
#include "core/IsolatedText.h"

#include <QList>

#include <algorithm>

namespace plenko {

namespace {

constexpr char16_t leftToRightIsolate = u'\u2066';
constexpr char16_t rightToLeftIsolate = u'\u2067';
constexpr char16_t firstStrongIsolate = u'\u2068';
constexpr char16_t popDirectionalIsolate = u'\u2069';

// Left-to-right controls count as well, since one left open would reach past the text; Latin
// letters, European digits and spaces fall to the default.
bool mayReorder(char32_t character)
{
    switch (QChar::direction(character)) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirAN:
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI:
        return true;
    default:
        return false;
    }
}

} // namespace

QString isolated(const QString& text)
{
    // Whole code points, because a right-to-left letter beyond 16 bits is stored as two surrogates
    // that do not tell its direction singly.
    const QList<uint> characters = text.toUcs4();
    if (std::none_of(characters.begin(), characters.end(), [](uint c) { return mayReorder(char32_t(c)); }))
        return text;
    QString run;
    run.reserve(text.size() + 2);
    run.append(QChar(firstStrongIsolate));
    // Isolates open at this point of the text. "a", U+2067, "b" ends with 1 open, so two closing
    // marks follow; in "a", U+2069, "b" the mark meets 0 and is dropped.
    qsizetype open = 0;
    for (const QChar c : text) {
        if (c == popDirectionalIsolate) {
            if (open == 0)
                continue; // it would end the run here
            --open;
        } else if (c == leftToRightIsolate || c == rightToLeftIsolate || c == firstStrongIsolate) {
            ++open;
        }
        run.append(c);
    }
    // Closing the isolates left open inside, then the run itself, which ends every embedding and override
    // begun within it.
    run.append(QString(open + 1, QChar(popDirectionalIsolate)));
    return run;
}

} // namespace plenko
