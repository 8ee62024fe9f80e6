/*
 * Turns a card status or a priority into a symbol name. Each switch names its enumerators without
 * a default and leaves the last one to the return after it, so a value outside the enum also gets
 * a symbol, never an empty string.
 */
#include "board/widgets/CardSymbols.h"

namespace plenko {

using namespace Qt::StringLiterals;

QString statusSymbol(CardStatus status)
{
    switch (status) {
    case CardStatus::notStarted:
        return u"circle.dotted"_s;
    case CardStatus::inProgress:
        return u"circle.lefthalf.filled"_s;
    case CardStatus::waiting:
        return u"hourglass"_s;
    case CardStatus::complete:
        break;
    }
    return u"checkmark.circle.fill"_s;
}

QString prioritySymbol(Priority priority)
{
    switch (priority) {
    case Priority::now:
        return u"flag.fill"_s;
    case Priority::next:
        return u"flag"_s;
    case Priority::today:
        return u"sun.max"_s;
    case Priority::thisWeek:
        return u"calendar"_s;
    case Priority::later:
        break;
    }
    return u"flag.slash"_s;
}

} // namespace plenko
