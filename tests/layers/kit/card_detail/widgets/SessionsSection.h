#pragma once
#include "board/widgets/CardFaceView.h"
#include "time/widgets/TimerButton.h"
