#pragma once

#include <QString>
#include <QStringView>

namespace plenko {

// Text counted in user-perceived characters (grapheme clusters), so that a combining mark or an emoji
// sequence is never split: a text of more than `limit` of them becomes its first `keep` followed by
// `ellipsis`; a shorter one stays as it is.
QString truncatedGraphemes(const QString& text, qsizetype limit, qsizetype keep, QStringView ellipsis);

} // namespace plenko
