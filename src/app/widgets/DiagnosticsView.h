#pragma once

#include <QWidget>

class QStackedLayout;

namespace plenko {

class DiagnosticsModel;
class DiagnosticsReportView;

// The diagnostics window's content over its model: "Opening the shared database…" while a load runs,
// the failure with "Try again", or the report. It loads a new report each time it is shown.
class DiagnosticsView final : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize minimumViewSize {640, 520};

    explicit DiagnosticsView(DiagnosticsModel& model, QWidget* parent = nullptr);

    // What stands in the view now: the loading page, the failure page or the report's scroll area.
    QWidget* page() const { return current; }
    // The report while it is shown.
    DiagnosticsReportView* report() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showState();

    DiagnosticsModel& model;
    QStackedLayout* pages = nullptr;
    QWidget* current = nullptr;
};

} // namespace plenko
