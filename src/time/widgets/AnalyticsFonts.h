#pragma once

#include <QFont>

namespace plenko::analytics {

// The text styles of the analytics page, in points.
QFont headlineFont(); // 13, semibold: section titles
QFont bodyFont(); // 13: names
QFont captionFont(); // 10: subtitles, project names, chart labels

} // namespace plenko::analytics
