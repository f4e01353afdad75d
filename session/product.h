#pragma once
// The game's identity as the stores and the analytics know it.

#include "engine/app_info.h"

inline eng::AppInfo productInfo() { return {"Tidy Closet", "1.0.0", "com.tidycloset.game"}; }
