#include "finder/QuickActionProvider.h"

namespace plenko {

QuickActionTarget::~QuickActionTarget() = default;

QuickActionProvider::QuickActionProvider(QObject* model, QuickActionTarget* target, QObject* parent)
    : QObject(parent)
    , model(model)
    , target(target)
{
}

QuickActionProvider::~QuickActionProvider() = default;

QuickActionTarget* QuickActionProvider::app() const
{
    return model ? target : nullptr;
}

} // namespace plenko
