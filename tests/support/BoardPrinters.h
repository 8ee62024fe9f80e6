/*
 * Writes dropped items as text for GoogleTest, which finds PrintTo through its argument's
 * namespace, so it must stay in plenko.
 */
#pragma once

#include "board/DroppedItems.h"

#include <ostream>

namespace plenko {

inline void PrintTo(const DroppedItems& items, std::ostream* out)
{
    *out << "{cards [" << items.cardIDs.join(u", ").toStdString() << "], files [";
    for (const QUrl& url : items.fileURLs)
        *out << ' ' << url.toString().toStdString();
    *out << " ]}";
}

} // namespace plenko
