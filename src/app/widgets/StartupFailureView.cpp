/*
 * Fills a ContentUnavailableView with the failure's text and a retry button, and leaves what a
 * retry means to the caller's callback.
 */
#include "app/widgets/StartupFailureView.h"

#include "widgets/ContentUnavailableView.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace plenko {

StartupFailureView::StartupFailureView(const QString& message, std::function<void()> onRetry, QWidget* parent)
    : QWidget(parent)
{
    content
        = new ContentUnavailableView(QStringLiteral("exclamationmark.triangle"), tr("Plenko could not start"), message);
    content->setDescriptionSelectable(true);
    retry = content->addButton(tr("Try again"));
    retry->setObjectName(QStringLiteral("retry"));
    // The connection owns the callback. Calling an empty std::function would throw, so a view
    // built without one ignores the click.
    connect(retry, &QPushButton::clicked, this, [onRetry = std::move(onRetry)] {
        if (onRetry)
            onRetry();
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
}

QString StartupFailureView::message() const
{
    return content->description();
}

} // namespace plenko
