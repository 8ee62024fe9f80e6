#pragma once

#include "finder/QuickActionTarget.h"

#include <QObject>
#include <QPointer>

#include <concepts>

namespace plenko {

// Serves the "Add to Plenko Board" entry of the file manager. It refers to the application model without keeping it
// alive, and does nothing once the model is gone.
class QuickActionProvider final : public QObject {
    Q_OBJECT

public:
    // The application is a QObject too, whose going the provider notices.
    template <typename App>
    requires std::derived_from<App, QObject> && std::derived_from<App, QuickActionTarget>
    explicit QuickActionProvider(App* app, QObject* parent = nullptr)
        : QuickActionProvider(app, app, parent)
    {
    }
    ~QuickActionProvider() override;

    // None once the application is gone.
    QuickActionTarget* app() const;

private:
    QuickActionProvider(QObject* model, QuickActionTarget* target, QObject* parent);

    QPointer<QObject> model;
    QuickActionTarget* target;
};

} // namespace plenko
