#pragma once
#include "app/widgets/StartupWindow.h"
#include "time/TimerModel.h"
