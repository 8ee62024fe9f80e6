#pragma once

#include <QObject>
#include <QPointer>

namespace plenko {

class AppModel;

// Serves the "Add to Plenko Board" entry of the file manager. It refers to the application model without keeping it
// alive, and does nothing once the model is gone.
class QuickActionProvider final : public QObject {
    Q_OBJECT

public:
    explicit QuickActionProvider(AppModel* app, QObject* parent = nullptr);
    ~QuickActionProvider() override;

    AppModel* app() const;

private:
    QPointer<AppModel> model;
};

} // namespace plenko
