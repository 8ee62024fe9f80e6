#pragma once
#include "widgets/TextStyle.h"
