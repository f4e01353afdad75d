#pragma once
// The other apps on the device, as far as the game asks about them: the publisher's other games
// and the store, social and video apps whose own links are nicer than a web page. A front end
// without such a query (the desktop, headless) installs none, and then no other app is ever
// installed. Main thread only.

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class InstalledApps {
 public:
  virtual ~InstalledApps() = default;
  /// The package identifiers of the installed apps, in the system's order. False when the
  /// system could not be asked (the list is then to be taken as empty).
  virtual bool list(std::vector<std::string>& packages) = 0;
  /// Starts the installed app with that identifier; false when it has no way to be started
  /// (it is not installed).
  virtual bool launch(std::string_view packageId) = 0;
};

/// The current engine's query (platform_services.h), or null.
InstalledApps* installedApps();

}  // namespace eng
