/*
 * A drag without a source object counts as coming from elsewhere.
 */
#include "board/widgets/DropEventOrigin.h"

#include <QDropEvent>

namespace plenko {

DragOrigin dragOrigin(const QDropEvent& event)
{
    return event.source() ? DragOrigin::thisProcess : DragOrigin::elsewhere;
}

} // namespace plenko
