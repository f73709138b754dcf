// The icon holder lives with the platform's Qt layer, where every window can
// reach it; this header keeps the older include path working.
#pragma once

#include "platform/qt/frmIcon.h"
