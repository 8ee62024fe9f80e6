/*
 * Supplies the start-up notice as a whole page or as its sentence alone, both from one translated
 * string.
 */
#include "app/widgets/StartupPlaceholder.h"

#include "widgets/ContentUnavailableView.h"

#include <QCoreApplication>

namespace plenko {

QString startupPlaceholderText()
{
    // Free functions have no tr() of their own, so the translation context is named explicitly.
    return QCoreApplication::translate("StartupPlaceholder", "Plenko is still starting up.");
}

ContentUnavailableView* makeStartupPlaceholder()
{
    auto* placeholder = new ContentUnavailableView(QStringLiteral("hourglass"),
        QCoreApplication::translate("StartupPlaceholder", "Not available yet"), startupPlaceholderText());
    placeholder->setObjectName(QStringLiteral("startupPlaceholder"));
    return placeholder;
}

} // namespace plenko
