#pragma once

#include "board/DroppedItems.h"

class QDropEvent;

namespace plenko {

// Qt names the drag's source only while this process runs the drag, so a drop, enter or move event that
// has one came from here.
DragOrigin dragOrigin(const QDropEvent& event);

} // namespace plenko
