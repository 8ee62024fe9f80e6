#include "platform/LocalizedStandardOrder.h"

#include <QLocale>

namespace plenko {

QCollator localizedStandardCollator()
{
    // In the C locale QCollator compares code points and ignores numeric mode; there the root order,
    // which English uses, is what a file manager shows.
    const QLocale current;
    QCollator collator(current.language() == QLocale::C ? QLocale(QLocale::English) : current);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace plenko
