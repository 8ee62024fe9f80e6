#include "app/widgets/PlenkoStyle.h"

#include "app/AppearanceSetting.h"

#include <QCheckBox>
#include <QImage>
#include <QMenu>
#include <QRadioButton>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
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

struct NamedPalette {
    const char* name;
    QPalette palette;
};

// Made once the application object exists.
std::array<NamedPalette, 2> appearances()
{
    return {{{"light", AppearanceSetting::lightPalette()}, {"dark", AppearanceSetting::darkPalette()}}};
}

// A menu's separators and the boxes of its unchecked items show on the light and the dark palette alike,
// as far as the text is from the ground. Fusion alone loses both on the dark one.
TEST(PlenkoStyle, MenuSeparatorsAndUncheckedBoxesShowInBothAppearances)
{
    constexpr int visible = 40;
    PlenkoStyle style;
    for (const auto& c : appearances()) {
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

// The contrast ratio of two colours as the accessibility guidelines measure it, 1 to 21.
double contrastRatio(QColor a, QColor b)
{
    const auto luminance = [](QColor colour) {
        const auto linear = [](float channel) {
            return channel <= 0.04045f ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
    };
    const double one = luminance(a);
    const double other = luminance(b);
    return (std::max(one, other) + 0.05) / (std::min(one, other) + 0.05);
}

// The most that any pixel of area stands out from the ground colour.
double mostContrast(const QImage& image, const QRect& area, QColor ground)
{
    double most = 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            most = std::max(most, contrastRatio(image.pixelColor(x, y), ground));
    }
    return most;
}

// Every check box and radio indicator stands out from what it sits on by at least 3 to 1, checked or
// not, on the window, on a form's rows and in a menu, in both appearances. Fusion draws the outline of an
// unchecked box in a shade of the window colour, which on the dark palette all but matches it.
TEST(PlenkoStyle, CheckBoxesAndRadioIndicatorsStandOutFromTheirGround)
{
    constexpr double floor = 3.0;
    PlenkoStyle style;
    for (const auto& appearance : appearances()) {
        SCOPED_TRACE(appearance.name);
        // The window, a form's rows (base in light, alternate base in dark) and a text field's ground.
        for (const QPalette::ColorRole ground : {QPalette::Window, QPalette::Base, QPalette::AlternateBase}) {
            SCOPED_TRACE(static_cast<int>(ground));
            for (const bool checked : {false, true}) {
                SCOPED_TRACE(checked ? "checked" : "unchecked");
                QWidget form;
                form.setStyle(&style);
                form.setPalette(appearance.palette);
                form.setBackgroundRole(ground);
                form.setAutoFillBackground(true);
                form.resize(200, 70);
                auto* box = new QCheckBox(u"Show card name in the focus panel"_s, &form);
                auto* radio = new QRadioButton(u"Light"_s, &form);
                for (QAbstractButton* button :
                    {static_cast<QAbstractButton*>(box), static_cast<QAbstractButton*>(radio)})
                    button->setStyle(&style);
                box->move(10, 10);
                radio->move(10, 40);
                box->setChecked(checked);
                radio->setChecked(checked);
                const QImage image = form.grab().toImage();
                const QColor behind = image.pixelColor(4, 4);
                ASSERT_EQ(behind, appearance.palette.color(ground));
                for (QAbstractButton* button :
                    {static_cast<QAbstractButton*>(box), static_cast<QAbstractButton*>(radio)}) {
                    QStyleOptionButton option;
                    option.initFrom(button);
                    const QRect indicator = style
                                                .subElementRect(button == box ? QStyle::SE_CheckBoxIndicator
                                                                              : QStyle::SE_RadioButtonIndicator,
                                                    &option, button)
                                                .translated(button->pos());
                    EXPECT_GE(mostContrast(image, indicator, behind), floor) << button->text().toStdString();
                }
            }
        }

        // The filter menu's "Sort columns by priority", unchecked.
        QMenu menu;
        menu.setStyle(&style);
        menu.setPalette(appearance.palette);
        QAction* sort = menu.addAction(u"Sort columns by priority"_s);
        sort->setCheckable(true);
        menu.addAction(u"Manage Projects & Tags…"_s);
        menu.resize(menu.sizeHint());
        const QImage image = menu.grab().toImage();
        const QRect item = menu.actionGeometry(sort);
        const QColor behind = image.pixelColor(item.right() - 2, item.center().y());
        EXPECT_GE(mostContrast(image, QRect(item.left(), item.top(), item.height(), item.height()), behind), floor)
            << "in a menu";
    }
}

} // namespace
} // namespace plenko
