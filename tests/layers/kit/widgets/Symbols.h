#pragma once
#include "time/widgets/TimerButton.h"
