#pragma once
// The application's product name, version and package identifier, as the platform reports
// them. Set once at start-up by the front end.

#include <string>

namespace eng {

struct AppInfo {
  std::string productName;
  std::string version;
  std::string packageId;

  static const AppInfo& get();
  static void set(AppInfo info);
};

}  // namespace eng
