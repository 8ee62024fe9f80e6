/*
 * Reads six-digit hex text as a colour, first swapping in its dark partner when the appearance is
 * dark. swatchFill chains the two steps and uses the fallback when the text cannot be read.
 */
#include "board_views/HexColor.h"

#include "storage/ProjectPalette.h"

namespace plenko {

namespace {

int hexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    return -1;
}

} // namespace

std::optional<QColor> colorFromHex(const QString& hex)
{
    QStringView digits = QStringView(hex).trimmed();
    if (digits.startsWith(u'#'))
        digits = digits.mid(1);
    // Checked after trimming and dropping one "#", so short forms such as "#FFF" are refused.
    if (digits.size() != 6)
        return std::nullopt;
    // Digit by digit: QString::toUInt would also take a sign, a "0x" prefix or inner white space.
    QRgb value = 0;
    for (QChar c : digits) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return std::nullopt;
        // Each digit moves the earlier ones up four bits: "1A" becomes 1 * 16 + 10 = 26.
        value = value << 4 | static_cast<QRgb>(digit);
    }
    return QColor::fromRgb(qRed(value), qGreen(value), qBlue(value));
}

QString swatchHex(const QString& hex, bool darkAppearance)
{
    // The lookup gets the text as given; only colorFromHex trims it.
    return darkAppearance ? ProjectPalette::darkHex(hex) : hex;
}

QColor swatchFill(const QString& hex, bool darkAppearance, const QColor& fallback)
{
    return colorFromHex(swatchHex(hex, darkAppearance)).value_or(fallback);
}

} // namespace plenko
