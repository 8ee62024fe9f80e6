#include "board/widgets/DropTargets.h"
#include "support/PaintedImage.h"
#include "widgets/StatusPalette.h"

#include <QApplication>
#include <QPalette>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <algorithm>

namespace plenko {
namespace {

// A target a drag comes over brightens over 0.12 s, quickly at first and slowly at the end, and dims the
// same way from wherever it stood when the drag moves on; a row that has faded out keeps no fade.
TEST(DropTargetFade, TargetsFadeInAndOutOnAnEaseOutCurve)
{
    QList<int> repainted;
    DropTargetFade fade([&](int row) { repainted.append(row); });
    EXPECT_EQ(fade.shown(2), 0);
    EXPECT_EQ(fade.fade(2), nullptr);

    fade.setTargeted(2);
    QVariantAnimation* in = fade.fade(2);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->duration(), 120);
    in->setCurrentTime(0);
    EXPECT_EQ(fade.shown(2), 0) << "not lit at once";
    in->setCurrentTime(60);
    EXPECT_GT(fade.shown(2), 0.6) << "more than half way at half the time";
    EXPECT_LT(fade.shown(2), 0.75);
    in->setCurrentTime(120);
    EXPECT_EQ(fade.shown(2), 1);
    EXPECT_TRUE(repainted.contains(2));

    // On to the next target: the last one dims as the new one brightens.
    repainted.clear();
    fade.setTargeted(3);
    fade.fade(2)->setCurrentTime(60);
    EXPECT_GT(fade.shown(2), 0.25);
    EXPECT_LT(fade.shown(2), 0.4);
    fade.fade(2)->setCurrentTime(120);
    EXPECT_EQ(fade.shown(2), 0);
    EXPECT_EQ(fade.fade(2), nullptr);
    EXPECT_TRUE(repainted.contains(2));

    // The drag leaves halfway through a fade-in: the fade turns back from where it stands.
    fade.fade(3)->setCurrentTime(60);
    const qreal reached = fade.shown(3);
    fade.setTargeted(std::nullopt);
    fade.fade(3)->setCurrentTime(0);
    EXPECT_DOUBLE_EQ(fade.shown(3), reached);
    fade.fade(3)->setCurrentTime(120);
    EXPECT_EQ(fade.shown(3), 0);
}

// The most of the accent (its opacity, 0 to 255) any pixel in the column x shows.
int accentAlong(const QImage& image, int x, const QColor& accent)
{
    int most = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QColor pixel = image.pixelColor(x, y);
        if (test::sameColour(QColor(pixel.red(), pixel.green(), pixel.blue()), accent, 8))
            most = std::max(most, pixel.alpha());
    }
    return most;
}

TEST(DropTargets, TheAccentShowsAsFarAsTheFadeHasCome)
{
    const QPalette palette = QApplication::palette();
    const QColor accent = StatusPalette::accent(CardStatus::inProgress).resolve(palette);
    const QRect bar(0, 0, 120, DropTarget::height);
    const QRect hint(0, 0, 120, 80);
    const QFont font = QApplication::font();
    const struct {
        qreal shown;
        int alpha;
    } steps[] = {{0, 0}, {0.5, 128}, {1, 255}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.shown);
        const QImage target = test::paintedImage(bar.size(),
            [&](QPainter& painter) { DropTarget::paint(painter, bar, CardStatus::inProgress, step.shown, palette); });
        EXPECT_NEAR(accentAlong(target, bar.center().x(), accent), step.alpha, 3) << "the bar";
        const QImage empty = test::paintedImage(hint.size(), [&](QPainter& painter) {
            EmptyColumnHint::paint(painter, hint, CardStatus::inProgress, step.shown, palette, font);
        });
        EXPECT_NEAR(accentAlong(empty, 1, accent), step.alpha, 3) << "the hint's outline";
    }
}

} // namespace
} // namespace plenko
