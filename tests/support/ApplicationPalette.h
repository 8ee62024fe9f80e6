#pragma once

#include <QApplication>
#include <QPalette>

namespace plenko::test {

// Sets the application palette and lets the open widgets take it: Qt hands it to them through posted
// events, which a test's own code would otherwise not see delivered.
inline void setApplicationPalette(const QPalette& palette)
{
    QApplication::setPalette(palette);
    QCoreApplication::sendPostedEvents();
}

} // namespace plenko::test
