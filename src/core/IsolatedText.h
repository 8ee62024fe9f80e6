#pragma once

#include <QString>

namespace plenko {

// A name or title from data as one isolated run, for showing beside other text: wrapped in first-strong
// isolation, so that a direction override or embedding inside it ends with it and reorders nothing after
// it ("rtl" + U+202E + "evil" cannot turn the rest of a sentence around). Isolate marks inside that are
// not matched there are balanced first, so that none ends the run early. Text with nothing right-to-left
// in it and no directional control reads the same either way on a left-to-right line, and comes back as
// it is. The stored value never changes; only what is drawn does.
QString isolated(const QString& text);

} // namespace plenko
