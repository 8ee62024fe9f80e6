/*
 * Checks that the area's size hint equals its content's size until the content outgrows the
 * screen's height.
 */
#include "app/widgets/FittedScrollArea.h"

#include <QScreen>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace plenko {
namespace {

TEST(FittedScrollAreaTest, IsAsLargeAsItsContentWithinTheScreensHeight)
{
    auto* content = new QWidget;
    content->resize(480, 200);
    FittedScrollArea area(content);
    EXPECT_EQ(area.sizeHint(), QSize(480, 200));

    const int screen = area.screen()->availableGeometry().height();
    // At twice the screen's height the content has to scroll, so the hint gains the vertical bar's
    // width.
    content->resize(480, screen * 2);
    EXPECT_LT(area.sizeHint().height(), screen) << "it scrolls rather than leave the screen";
    EXPECT_EQ(area.sizeHint().width(), 480 + area.verticalScrollBar()->sizeHint().width());
}

} // namespace
} // namespace plenko
