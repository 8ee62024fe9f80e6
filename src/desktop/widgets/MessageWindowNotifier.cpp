/*
 * Shows a notification as a warning box without a nested event loop, so notify completes with true
 * while the box is still open.
 */
#include "desktop/widgets/MessageWindowNotifier.h"

#include <QMessageBox>

namespace plenko {

QMessageBox* MessageWindowNotifier::makeWindow(const QString& title, const QString& text)
{
    auto* window = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok);
    window->setObjectName(QStringLiteral("messageWindow"));
    // The box has no parent, so closing it is what deletes it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setTextFormat(Qt::PlainText);
    return window;
}

QCoro::Task<bool> MessageWindowNotifier::notify(QString title, QString text)
{
    QMessageBox* window = makeWindow(title, text);
    connect(window, &QMessageBox::finished, this, &MessageWindowNotifier::closed);
    window->show();
    window->raise();
    window->activateWindow();
    co_return true;
}

} // namespace plenko
