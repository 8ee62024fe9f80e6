#include "widgets/TabularDigits.h"
#include "widgets/ViewFont.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace plenko {
namespace {

using namespace Qt::StringLiterals;

// The leftmost and rightmost inked columns of the text painted from x = 0.
std::pair<int, int> inkedColumns(const QString& text, const QFont& font)
{
    QImage image(200, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setPen(Qt::black);
        TabularDigits::paint(painter, QPointF(0, 30), text, font);
    }
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixelColor(x, y).alpha() > 0) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

TEST(TabularDigits, EveryDigitTakesTheSameCell)
{
    const QFont font = viewFont(11.5, QFont::DemiBold);
    EXPECT_DOUBLE_EQ(TabularDigits::width(u"11"_s, font), TabularDigits::width(u"88"_s, font));
    EXPECT_DOUBLE_EQ(TabularDigits::width(u"59:59"_s, font), TabularDigits::width(u"11:11"_s, font));
    // Other characters keep their own width.
    const QFontMetricsF metrics(font);
    EXPECT_DOUBLE_EQ(
        TabularDigits::width(u"1:1"_s, font) - TabularDigits::width(u"11"_s, font), metrics.horizontalAdvance(u':'));
}

TEST(TabularDigits, ANarrowDigitIsCentredInItsCell)
{
    const QFont font = viewFont(20);
    const auto [oneLeft, oneRight] = inkedColumns(u"1"_s, font);
    const qreal cell = TabularDigits::width(u"1"_s, font);
    ASSERT_GE(oneLeft, 0);
    // Equal room on both sides, give or take a pixel of antialiasing.
    EXPECT_NEAR(oneLeft, cell - 1 - oneRight, 2.0);
    // A changing count does not move what follows it.
    const auto [a, endA] = inkedColumns(u"10:00"_s, font);
    const auto [b, endB] = inkedColumns(u"18:08"_s, font);
    EXPECT_NEAR(endA, endB, 2.0);
    (void)a;
    (void)b;
}

} // namespace
} // namespace plenko
