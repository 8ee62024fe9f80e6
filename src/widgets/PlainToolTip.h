#pragma once

#include <QRect>
#include <QString>

class QHelpEvent;
class QWidget;

namespace plenko {

// A help text that comes from data, made safe to show as a tooltip: Qt takes any tooltip that looks like
// markup for rich text, so "<b>x</b>" would turn bold and "A &amp; B" lose its entity. The result is
// always rich text that reads exactly as the given text, lines kept as they are, as a plain tooltip would
// show them; empty stays empty (no tooltip).
QString plainToolTip(const QString& text);

// Answers a tooltip event with text from data, shown as plainToolTip shows it over widget (while the pointer
// stays in area, when one is given); an empty text hides the tooltip instead.
void showPlainToolTip(const QHelpEvent& event, const QString& text, QWidget* widget, const QRect& area = {});

} // namespace plenko
