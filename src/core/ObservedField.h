#pragma once

#include <QObject>

namespace plenko {

// The change rule of every model's observed fields: store the value, and notify only when it differs
// from the one held.
template <typename Model, typename T, typename Signal>
void assignObserved(Model* model, T& field, const T& value, Signal changed)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT(model->*changed)();
}

} // namespace plenko
