#pragma once

#include "desktop/DesktopNotifier.h"

#include <QObject>

class QMessageBox;

namespace plenko {

// The message in a small window of its own, for a desktop without notifications: it shows at once, without waiting
// for the user, and goes when they close it.
class MessageWindowNotifier final : public QObject, public DesktopNotifier {
    Q_OBJECT

public:
    using QObject::QObject;

    QCoro::Task<bool> notify(QString title, QString text) override;

    // The window, built as notify shows it.
    static QMessageBox* makeWindow(const QString& title, const QString& text);

Q_SIGNALS:
    // A window it showed was closed.
    void closed();
};

} // namespace plenko
