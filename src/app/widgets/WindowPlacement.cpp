/*
 * Stores a window's geometry in the preferences as Base64 text under a key per window, reads it
 * back, and centres a window over another or on the primary screen. A restore that returns false
 * has found no usable geometry, which leaves the placing to the caller.
 */
#include "app/widgets/WindowPlacement.h"

#include "platform/PreferenceSuite.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace plenko {

using namespace Qt::StringLiterals;

QString WindowPlacement::key(const QString& identifier)
{
    // The identifier "board" gives the key "boardWindowGeometry".
    return identifier + u"WindowGeometry"_s;
}

bool WindowPlacement::restore(QWidget& window, const PreferenceSuite& suite, const QString& identifier)
{
    const std::optional<QString> stored = suite.textValue(key(identifier));
    if (!stored)
        return false;
    // Strict decoding turns damaged text into a failed restore instead of skipping the bad
    // characters.
    const auto decoded = QByteArray::fromBase64Encoding(stored->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Qt moves a window whose screen has gone, or that lies beyond the screens, back onto one.
    return decoded && window.restoreGeometry(*decoded);
}

void WindowPlacement::save(const QWidget& window, PreferenceSuite& suite, const QString& identifier)
{
    suite.setValue(key(identifier), QString::fromLatin1(window.saveGeometry().toBase64()));
}

void WindowPlacement::centre(QWidget& window, const QWidget* over)
{
    // A hidden window counts as none, so the primary screen is used.
    if (over && !over->isVisible())
        over = nullptr;
    const QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // A window whose layout fixes its size has it only once the layout has run.
    if (QLayout* layout = window.layout())
        layout->activate();
    const QRect available = screen->availableGeometry();
    const QRect target = over ? over->frameGeometry() : available;
    const QSize size = window.frameGeometry().size();
    QPoint topLeft = target.center() - QPoint(size.width() / 2, size.height() / 2);
    // QRect's right edge is left + width - 1, hence the + 1. On a screen from 0 to 999, a window
    // 400 wide may start at 600 at most. One 1200 wide would give -200, which the inner max raises
    // to 0, so the clamp's bounds stay in order and the left edge stays on the screen.
    topLeft.setX(
        std::clamp(topLeft.x(), available.left(), std::max(available.left(), available.right() - size.width() + 1)));
    topLeft.setY(
        std::clamp(topLeft.y(), available.top(), std::max(available.top(), available.bottom() - size.height() + 1)));
    window.move(topLeft);
}

} // namespace plenko
