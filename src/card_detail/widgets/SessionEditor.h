#pragma once

#include "widgets/SheetDialog.h"

#include <QDateTime>
#include <QString>

#include <functional>

class QDateTimeEdit;
class QLabel;
class QPushButton;

namespace plenko {

class ColouredLabel;

// The window-modal sheet that records or changes a session's start and end. Save is on only while the
// end is after the start, and goes off at the first press: the presenter closes the sheet once its
// operation has finished, and a second press meanwhile would store the session twice. Cancel, Escape and
// the title bar run cancel.
class SessionEditor final : public SheetDialog {
    Q_OBJECT

public:
    using Save = std::function<void(QDateTime start, QDateTime end)>;
    using Cancel = std::function<void()>;

    SessionEditor(const QString& title, const QDateTime& start, const QDateTime& end, Save save, Cancel cancel,
        QWidget* parent = nullptr);

    QDateTime start() const;
    QDateTime end() const;
    void setStart(const QDateTime& start);
    void setEnd(const QDateTime& end);
    bool endsAfterStart() const { return end() > start(); }

private:
    void saveTimes();
    void updateState();

    const Save save;
    QDateTimeEdit* startEdit = nullptr;
    QDateTimeEdit* endEdit = nullptr;
    QWidget* warning = nullptr;
    ColouredLabel* duration = nullptr;
    QPushButton* saveButton = nullptr;
    bool saving = false;
};

} // namespace plenko
