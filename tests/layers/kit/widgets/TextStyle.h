#pragma once
#include "board/BoardModel.h"
