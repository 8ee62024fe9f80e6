#pragma once

#include <QCoreApplication>

namespace plenko {

// The translation context of the card face's fixed texts, its chips' included.
struct CardFaceText {
    Q_DECLARE_TR_FUNCTIONS(CardFaceText)
};

} // namespace plenko
