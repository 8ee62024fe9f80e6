/*
 * Shows one page for the model's current state: progress, a failure with a retry, or the scrolled
 * report. Showing the view starts a load, and so do the buttons on the pages. The model answers
 * with stateChanged, upon which showState() builds a new page and retires the old one.
 */
#include "app/widgets/DiagnosticsView.h"

#include "app/DiagnosticsModel.h"
#include "app/widgets/DiagnosticsReportView.h"
#include "widgets/ContentUnavailableView.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace plenko {

using namespace Qt::StringLiterals;

namespace {

QWidget* loadingPage()
{
    auto* page = new QWidget;
    page->setObjectName(u"loading"_s);
    auto* layout = new QVBoxLayout(page);
    layout->addStretch();
    auto* progress = new QProgressBar;
    // An empty range makes the bar a busy indicator without a percentage.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setMaximumWidth(240);
    layout->addWidget(progress, 0, Qt::AlignHCenter);
    auto* label = new QLabel(DiagnosticsView::tr("Opening the shared database…"));
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label, 0, Qt::AlignHCenter);
    layout->addStretch();
    return page;
}

} // namespace

DiagnosticsView::DiagnosticsView(DiagnosticsModel& diagnostics, QWidget* parent)
    : QWidget(parent)
    , model(diagnostics)
{
    setObjectName(u"diagnosticsView"_s);
    setMinimumSize(minimumViewSize);
    pages = new QStackedLayout(this);
    connect(&model, &DiagnosticsModel::stateChanged, this, &DiagnosticsView::showState);
    // Gives the view a page at once; loading waits for the first show event.
    showState();
}

// Null while the current page is the progress or the failure, as neither is a scroll area.
DiagnosticsReportView* DiagnosticsView::report() const
{
    auto* scroll = qobject_cast<QScrollArea*>(current);
    return scroll ? qobject_cast<DiagnosticsReportView*>(scroll->widget()) : nullptr;
}

void DiagnosticsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored, and do not load again. Showing the view from within the program does, each time.
    if (!event->spontaneous())
        model.load();
}

void DiagnosticsView::showState()
{
    // Each state replaces the page: a report is never updated in place.
    const DiagnosticsModel::State& state = model.state();
    QWidget* page = nullptr;
    switch (state.kind) {
    case DiagnosticsModel::State::Kind::loading:
        page = loadingPage();
        break;
    case DiagnosticsModel::State::Kind::failed: {
        auto* failure = new ContentUnavailableView(
            u"exclamationmark.triangle"_s, tr("Could not open the shared database"), state.message);
        failure->setObjectName(u"failure"_s);
        failure->setDescriptionSelectable(true);
        QPushButton* retry = failure->addButton(tr("Try again"));
        retry->setObjectName(u"tryAgain"_s);
        const QPointer<DiagnosticsModel> target(&model);
        connect(retry, &QPushButton::clicked, failure, [target] {
            if (target)
                target->load();
        });
        page = failure;
        break;
    }
    case DiagnosticsModel::State::Kind::ready: {
        auto* scroll = new QScrollArea;
        scroll->setObjectName(u"report"_s);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        // The ready state has to carry a report, as it is dereferenced here without a check.
        scroll->setWidget(new DiagnosticsReportView(*state.report, model));
        page = scroll;
        break;
    }
    }
    // The new page is in place before the old one leaves, so the stack is never empty in between.
    // The old page is deleted later, not at once, because this call may stem from a click on its
    // own "Try again" or "Reload" button, which must outlive its handler.
    QWidget* previous = current;
    current = page;
    pages->addWidget(page);
    pages->setCurrentWidget(page);
    if (previous) {
        pages->removeWidget(previous);
        previous->deleteLater();
    }
}

} // namespace plenko
