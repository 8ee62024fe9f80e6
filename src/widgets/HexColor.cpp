#include "widgets/HexColor.h"

#include "storage/ProjectPalette.h"
#include "widgets/StatusPalette.h"

namespace plenko {

std::optional<QColor> colorFromHex(const QString& hex)
{
    // The stored text may carry white space or a line break around it; the palette's reader takes none.
    return StatusPalette::parseHex(hex.trimmed());
}

QString swatchHex(const QString& hex, bool darkAppearance)
{
    return darkAppearance ? ProjectPalette::darkHex(hex) : hex;
}

QColor swatchFill(const QString& hex, bool darkAppearance, const QColor& fallback)
{
    return colorFromHex(swatchHex(hex, darkAppearance)).value_or(fallback);
}

} // namespace plenko
