/*
 * Judges one name by exclusion, so an accepted name appended to a folder's path stays directly
 * inside that folder.
 */
#include "platform/SafeName.h"

namespace plenko {

bool isSafeFileName(const QString& name)
{
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return false;
    for (QChar c : name) {
        if (c == u'/' || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

} // namespace plenko
