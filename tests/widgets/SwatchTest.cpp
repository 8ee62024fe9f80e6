/*
 * Checks the colour dot by reading pixels back, from a grabbed widget or from the static paint
 * call drawn into an image. The expected colours depend on the light or dark palette in force, so
 * each test installs an application palette before it looks at a widget. The fixture sets a
 * default palette after each test, so that one test's appearance does not carry over into the
 * next.
 */
#include "widgets/Swatch.h"

#include "app/AppearanceSetting.h"
#include "support/ApplicationPalette.h"
#include "support/PaintedImage.h"
#include "widgets/PlatformColors.h"

#include <gtest/gtest.h>

namespace plenko {
namespace {

using namespace Qt::StringLiterals;

class SwatchTest : public ::testing::Test {
protected:
    void TearDown() override { test::setApplicationPalette(QPalette()); }
};

// The fixed format makes pixelColor give plain, unpremultiplied values, whatever format the grab
// came in.
QImage grabbed(Swatch& swatch)
{
    return swatch.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST_F(SwatchTest, FillsWithTheStoredColourAndItsDarkPartnerInTheDark)
{
    struct Row {
        const char* stored;
        QColor light;
        QColor dark;
    };
    // The first two colours have a partner of their own for the dark; #123456 has none and stays
    // the same in both.
    const Row rows[] = {
        {"#2A78D6", QColor(0x2A, 0x78, 0xD6), QColor(0x39, 0x87, 0xE5)},
        {"#eb6834", QColor(0xEB, 0x68, 0x34), QColor(0xD9, 0x59, 0x26)},
        {"#123456", QColor(0x12, 0x34, 0x56), QColor(0x12, 0x34, 0x56)},
    };
    for (const Row& row : rows) {
        // One widget lives through both palettes, so the second grab shows that it follows the
        // change without being rebuilt.
        Swatch swatch(QString::fromUtf8(row.stored), 12, false);
        test::setApplicationPalette(AppearanceSetting::lightPalette());
        EXPECT_EQ(grabbed(swatch).pixelColor(6, 6), row.light) << row.stored;
        test::setApplicationPalette(AppearanceSetting::darkPalette());
        EXPECT_EQ(grabbed(swatch).pixelColor(6, 6), row.dark) << row.stored;
    }
}

TEST_F(SwatchTest, ATextThatIsNoColourDrawsTheSecondaryColour)
{
    for (const QPalette& palette : {AppearanceSetting::lightPalette(), AppearanceSetting::darkPalette()}) {
        test::setApplicationPalette(palette);
        Swatch swatch(u"blue"_s, 12, false);
        EXPECT_EQ(swatch.fill(), platformColor(PlatformColor::secondaryText, palette));
        // The static call is handed the palette, and must agree with what the widget's fill()
        // finds under the same application palette.
        const QImage image = test::paintedImage(QSize(12, 12),
            [&](QPainter& painter) { Swatch::paint(painter, QRectF(0, 0, 12, 12), u"blue"_s, 12, false, palette); });
        EXPECT_TRUE(test::sameColour(image.pixelColor(6, 6), swatch.fill()))
            << image.pixelColor(6, 6).name(QColor::HexArgb).toStdString();
    }
}

TEST_F(SwatchTest, ABorderLiesInsideTheDotAndKeepsItsSize)
{
    test::setApplicationPalette(AppearanceSetting::lightPalette());
    Swatch plain(u"#2A78D6"_s, 12, false);
    Swatch bordered(u"#2A78D6"_s, 12, true);
    EXPECT_EQ(plain.sizeHint(), QSize(12, 12));
    EXPECT_EQ(bordered.sizeHint(), plain.sizeHint());

    // Painted in a larger frame, both dots cover the same pixels; only the bordered one's rim differs.
    const auto dot = [](bool withBorder) {
        return test::paintedImage(QSize(24, 24), [&](QPainter& painter) {
            Swatch::paint(
                painter, QRectF(0, 0, 24, 24), u"#2A78D6"_s, 12, withBorder, AppearanceSetting::lightPalette());
        });
    };
    const QImage without = dot(false);
    const QImage with = dot(true);
    EXPECT_EQ(test::inkBounds(with), test::inkBounds(without));
    // A 12-pixel dot centred in 24 leaves (24 - 12) / 2 = 6 on each side.
    EXPECT_EQ(test::inkBounds(without), QRect(6, 6, 12, 12));
    EXPECT_EQ(with.pixelColor(12, 12), without.pixelColor(12, 12)) << "the centre keeps its fill";
    // Row 6 is the dot's topmost row, so this point lies on the rim.
    EXPECT_NE(with.pixelColor(12, 6), without.pixelColor(12, 6)) << "the rim carries the outline";
}

} // namespace
} // namespace plenko
