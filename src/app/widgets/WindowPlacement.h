#pragma once

#include <QString>

class QWidget;

namespace plenko {

class PreferenceSuite;

// Where a window stands and how large it is, kept in the standard preferences under
// "<identifier>WindowGeometry" as Qt's own saved geometry in Base64, so that each window comes back as it
// was left (maximised included), moved onto a screen that still exists when its own has gone.
class WindowPlacement {
public:
    WindowPlacement() = delete;

    static QString key(const QString& identifier);

    // Gives a window that has not been shown yet its stored place and size. False, changing nothing, when
    // none is stored or what is stored cannot be read.
    static bool restore(QWidget& window, const PreferenceSuite& suite, const QString& identifier);
    static void save(const QWidget& window, PreferenceSuite& suite, const QString& identifier);

    // Puts the window's middle over the middle of over (its screen's when over is null or hidden), keeping
    // as much of the window on that screen as fits, its top-left corner first.
    static void centre(QWidget& window, const QWidget* over);
};

} // namespace plenko
