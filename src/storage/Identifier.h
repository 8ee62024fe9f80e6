#pragma once

#include <QString>
#include <QUuid>

namespace plenko {

// A fresh identifier for a card, item, session, project or tag: an upper-case UUID text.
inline QString newIdentifier()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace plenko
