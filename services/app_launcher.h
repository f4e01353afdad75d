#pragma once
// Starting another of the publisher's apps. AppLauncherBridge starts the app with a package
// identifier when it is installed, and otherwise opens its page in the store (the store app's
// when that is installed, else the store's web page). AppLounch is the component form for one
// configured app, for a button. Neither is called by the game's own code.

#include <string>
#include <string_view>

#include "engine/component.h"

class AppLauncherBridge {
 public:
  AppLauncherBridge() = delete;
  static void launchAPP(std::string_view packageName);
};

class AppLounch : public eng::ComponentOf<AppLounch> {
 public:
  static const eng::TypeInfo& Type();

  std::string packageId;  ///< the app the button starts; the publisher's when unset

  /// Starts the app, or opens its store page when it is not installed.
  void OpenApp();
};
