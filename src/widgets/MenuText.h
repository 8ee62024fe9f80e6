#pragma once

#include <QString>

namespace plenko {

// Text from data on one line, to show beside other text: line breaks and tabs become spaces (a tab in a
// menu entry would start its shortcut column), and it is one isolated run, so that a direction override in
// it cannot reorder what follows.
QString oneLine(QString text);

// Text from data for a menu entry or a button: on one line, every "&" doubled so that none marks a
// shortcut letter.
QString menuText(const QString& text);

} // namespace plenko
