/*
 * Builds the scrolling analytics page and ties its banner and its loading to the model. The
 * sections receive the model itself, so no figures pass through this class. Showing the window
 * starts a load, and a changed error message shows or hides the banner. The model is held through
 * a QPointer and tested before each later use, since it may be destroyed before the page.
 */
#include "time/widgets/AnalyticsView.h"

#include "time/widgets/CompletionsSection.h"
#include "time/widgets/ProjectTotalsSection.h"
#include "time/widgets/StuckSection.h"
#include "time/widgets/WeeklyHoursSection.h"
#include "widgets/Divider.h"
#include "widgets/ErrorBanner.h"

#include <QShowEvent>
#include <QVBoxLayout>

namespace plenko {

using namespace Qt::StringLiterals;

AnalyticsView::AnalyticsView(AnalyticsModel& analytics, QWidget* parent)
    : QScrollArea(parent)
    , model(&analytics)
{
    setObjectName(u"analyticsView"_s);
    setMinimumSize(620, 560);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Window);

    auto* page = new QWidget;
    page->setBackgroundRole(QPalette::Window);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(24);
    // The banner's callback captures a guarded pointer of its own, so a press after the model is
    // gone does nothing.
    const QPointer<AnalyticsModel> target(&analytics);
    errorBanner = new ErrorBanner(
        [target] {
            // Hides the banner; the figures stay as they are, with no new load.
            if (target)
                target->dismissError();
        },
        page);
    layout->addWidget(errorBanner);
    stuck = new StuckSection(analytics, page);
    layout->addWidget(stuck);
    layout->addWidget(new Divider(page));
    weeklyHours = new WeeklyHoursSection(analytics, page);
    layout->addWidget(weeklyHours);
    layout->addWidget(new Divider(page));
    completions = new CompletionsSection(analytics, page);
    layout->addWidget(completions);
    layout->addWidget(new Divider(page));
    totals = new ProjectTotalsSection(analytics, page);
    layout->addWidget(totals);
    // Takes up spare height, so that the sections stay together at the top of a tall window.
    layout->addStretch(1);
    // The page was created without a parent; the scroll area takes ownership of it here, and so of
    // everything on it.
    setWidget(page);

    connect(&analytics, &AnalyticsModel::errorMessageChanged, this, &AnalyticsView::showError);
    // The signal reports later changes only, and the model may already hold an error.
    showError();
}

void AnalyticsView::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    // Each time the window opens; a restore from the window system's side is no new appearance.
    if (!event->spontaneous() && model)
        model->load();
}

void AnalyticsView::showError()
{
    const std::optional<QString> message = model ? model->errorMessage() : std::nullopt;
    errorBanner->setVisible(message.has_value());
    if (message)
        errorBanner->setMessage(*message);
}

} // namespace plenko
