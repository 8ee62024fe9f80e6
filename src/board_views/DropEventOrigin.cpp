/*
 * Classifies a drag by whether its event carries a source object, without looking at the data.
 */
#include "board_views/DropEventOrigin.h"

#include <QDropEvent>

namespace plenko {

DragOrigin dragOrigin(const QDropEvent& event)
{
    return event.source() ? DragOrigin::thisProcess : DragOrigin::elsewhere;
}

} // namespace plenko
