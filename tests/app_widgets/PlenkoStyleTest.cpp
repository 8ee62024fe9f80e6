#include "app/widgets/PlenkoStyle.h"

#include "app/AppearanceSetting.h"

#include <QImage>
#include <QMenu>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace plenko {
namespace {

using namespace Qt::StringLiterals;

int difference(QColor a, QColor b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// How far the pixels of row y between left and right stand out from the colour at (background, y).
int contrastAlong(const QImage& image, int y, int left, int right, int background)
{
    const QColor ground = image.pixelColor(background, y);
    int most = 0;
    for (int x = left; x <= right; ++x)
        most = std::max(most, difference(image.pixelColor(x, y), ground));
    return most;
}

// A menu's separators and the boxes of its unchecked items show on the light and the dark palette alike,
// as far as the text is from the ground. Fusion alone loses both on the dark one.
TEST(PlenkoStyle, MenuSeparatorsAndUncheckedBoxesShowInBothAppearances)
{
    constexpr int visible = 40;
    const struct {
        const char* name;
        QPalette palette;
    } cases[] = {{"light", AppearanceSetting::lightPalette()}, {"dark", AppearanceSetting::darkPalette()}};
    PlenkoStyle style;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QMenu menu;
        menu.setStyle(&style);
        menu.setPalette(c.palette);
        menu.addAction(u"Refresh"_s);
        QAction* separator = menu.addSeparator();
        QAction* section = menu.addSection(u"Priority"_s);
        QAction* unchecked = menu.addAction(u"Sort columns by priority"_s);
        unchecked->setCheckable(true);
        menu.resize(menu.sizeHint());
        const QImage image = menu.grab().toImage();

        for (QAction* line : {separator, section}) {
            const QRect cell = menu.actionGeometry(line);
            EXPECT_GE(contrastAlong(image, cell.center().y(), cell.right() - 30, cell.right() - 10, cell.right() - 1),
                visible)
                << line->text().toStdString();
        }
        const QRect item = menu.actionGeometry(unchecked);
        EXPECT_GE(contrastAlong(image, item.center().y(), item.left(), item.left() + 24, item.right() - 1), visible);
    }
}

} // namespace
} // namespace plenko
