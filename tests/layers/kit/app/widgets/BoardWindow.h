#pragma once
#include "board/widgets/CardFaceView.h"
#include "card_detail/widgets/SessionsSection.h"
