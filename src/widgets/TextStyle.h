#pragma once

#include <QFont>

namespace plenko {

// The named text styles of the views, each a size of the desktop's UI font in points.
enum class TextStyle {
    caption, // 10: counts, small marks, the deadline badge
    subheadline, // 11: section headings
    callout, // 12: empty-list texts
    body, // 13: names
    headline, // 13 bold: a sheet's title
};

QFont textStyleFont(TextStyle style);
QFont textStyleFont(TextStyle style, QFont::Weight weight);

} // namespace plenko
