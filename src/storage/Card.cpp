/*
 * Picks the text that names a card, passing over an empty title.
 */
#include "storage/Card.h"

namespace plenko {

QString Card::displayTitle() const
{
    if (title) {
        for (QChar c : *title) {
            if (c != u' ' && c != u'\t')
                return *title;
        }
    }
    return displayName;
}

} // namespace plenko
