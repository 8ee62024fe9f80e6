/*
 * Checks that MessageWindowNotifier shows its text literally, markup included, without holding up
 * the caller, and that a click on OK reports the closing once and then destroys the window.
 */
#include "desktop/widgets/MessageWindowNotifier.h"

#include "support/DatabaseFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QtCore/qtestsupport_core.h>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

namespace plenko {
namespace {

constexpr int patience = 20000; // milliseconds; a bound against a hang only

QMessageBox* shownWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QStringLiteral("messageWindow") && widget->isVisible())
            return qobject_cast<QMessageBox*>(widget);
    }
    return nullptr;
}

TEST(MessageWindowNotifier, ShowsTheTextAsItIsUntilTheUserClosesIt)
{
    MessageWindowNotifier notifier;
    QSignalSpy closed(&notifier, &MessageWindowNotifier::closed);
    EXPECT_TRUE(test::await(
        notifier.notify(QStringLiteral("Add to Plenko Board"), QStringLiteral("<b>Plenko</b> is not ready yet."))));

    // A QPointer becomes null when its object is destroyed, so the final wait can watch for the
    // deletion without touching freed memory.
    const QPointer<QMessageBox> window = shownWindow();
    ASSERT_TRUE(window) << "shown without waiting for the user";
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Add to Plenko Board"));
    EXPECT_EQ(window->text(), QStringLiteral("<b>Plenko</b> is not ready yet."));
    EXPECT_EQ(window->textFormat(), Qt::PlainText);
    EXPECT_EQ(window->icon(), QMessageBox::Warning);
    EXPECT_EQ(closed.count(), 0);

    ASSERT_TRUE(window->button(QMessageBox::Ok));
    window->button(QMessageBox::Ok)->click();
    // Checked without a wait, so the signal has to be emitted during click() itself; the window
    // may go later, through the event loop.
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, patience)) << "it goes once closed";
}

} // namespace
} // namespace plenko
