/*
 * Keeps one child widget in step with whatever the model function returns. Nothing is watched: a
 * change is noticed only when refresh runs, first from the constructor.
 */
#include "app/widgets/StartupGatedView.h"

#include "app/widgets/StartupPlaceholder.h"
#include "widgets/ContentUnavailableView.h"

#include <QVBoxLayout>

namespace plenko {

StartupGatedView::StartupGatedView(Model currentModel, View makeView, QWidget* parent)
    : QWidget(parent)
    , model(std::move(currentModel))
    , view(std::move(makeView))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    refresh();
}

void StartupGatedView::refresh()
{
    QObject* current = model();
    // A view whose model has gone is replaced, even by the placeholder.
    const bool same = placeholderShown ? !current : shownModel && current == shownModel.data();
    if (shown && same)
        return;
    // The old view goes before the new one is made. The view function must return a fresh widget
    // each time, since this deletes it at the next change.
    delete shown;
    shownModel = current;
    placeholderShown = !current;
    shown = current ? view(*current) : makeStartupPlaceholder();
    layout()->addWidget(shown);
}

} // namespace plenko
