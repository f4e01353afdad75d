#pragma once
// The start of every design event of a level: the product name and the version, "Tidy
// Closet:1.0.0".

#include <string>

#include "engine/app_info.h"

inline std::string levelEventPrefix() {
  const eng::AppInfo& app = eng::AppInfo::get();
  return app.productName + ":" + app.version;
}
