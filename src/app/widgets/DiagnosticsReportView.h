#pragma once

#include "app/DiagnosticsModel.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace plenko {

class DiagnosticRow;
class FormSection;

// The diagnostics report as five sections of labelled rows: the App Group container, the database, this
// run's migrations, the tables and the change notification, which ends with a loopback test of it. Every
// row shows the report as loaded, except the observer and the counter, which follow the model.
class DiagnosticsReportView final : public QWidget {
    Q_OBJECT

public:
    DiagnosticsReportView(DiagnosticsReport report, DiagnosticsModel& model, QWidget* parent = nullptr);

    QList<FormSection*> sections() const { return formSections; }
    // The row of that label; null when there is none.
    DiagnosticRow* row(const QString& label) const;
    QPushButton* postButton() const { return post; }
    QPushButton* reloadButton() const { return reload; }
    QString hint() const;

    // "0", or the count and " (last at " the time of day ")".
    static QString receivedText(qint64 count, const std::optional<QDateTime>& lastAt);
    // The command that prints a line for each post, for a user to run in a terminal.
    static QString watchCommand(const QString& folder);
    static QString byteCountText(qint64 bytes);

private:
    FormSection* addSection(const QString& title);
    DiagnosticRow* addRow(FormSection* section, DiagnosticRow* row);
    void showObserver();

    DiagnosticsModel& model;
    QList<FormSection*> formSections;
    QList<DiagnosticRow*> rows;
    DiagnosticRow* observer = nullptr;
    DiagnosticRow* received = nullptr;
    QPushButton* post = nullptr;
    QPushButton* reload = nullptr;
    QLabel* hintLabel = nullptr;
};

} // namespace plenko
