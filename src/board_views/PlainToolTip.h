#pragma once

#include <QString>

namespace plenko {

// A help text that comes from data, made safe to show as a tooltip: Qt takes any tooltip that looks like
// markup for rich text, so "<b>x</b>" would turn bold and "A &amp; B" lose its entity. The result is
// always rich text that reads exactly as the given text, lines kept as they are, as a plain tooltip would
// show them; empty stays empty (no tooltip).
QString plainToolTip(const QString& text);

} // namespace plenko
