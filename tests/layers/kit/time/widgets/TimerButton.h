#pragma once
#include "card_detail/widgets/SessionsSection.h"
#include "widgets/Symbols.h"
