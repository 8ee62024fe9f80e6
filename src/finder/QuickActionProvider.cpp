#include "finder/QuickActionProvider.h"

#include "app/AppModel.h"

namespace plenko {

QuickActionProvider::QuickActionProvider(AppModel* app, QObject* parent)
    : QObject(parent)
    , model(app)
{
}

QuickActionProvider::~QuickActionProvider() = default;

AppModel* QuickActionProvider::app() const
{
    return model.data();
}

} // namespace plenko
