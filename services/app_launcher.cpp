/*
 * Starts an app by its package identifier and falls back to the store page when that does not
 * work; the component only supplies the identifier.
 */
#include "services/app_launcher.h"

#include "engine/installed_apps.h"
#include "services/most_used_method.h"
#include "services/open_link.h"
#include "services/publisher.h"

void AppLauncherBridge::launchAPP(std::string_view packageName) {
  eng::InstalledApps* apps = eng::installedApps();
  // No installed-apps service and a launch that returns false both fall through to the store link.
  if (apps && apps->launch(packageName)) return;
  openLink(MostUsedMethod::Instance().storeDetailsLink(packageName));
}

const eng::TypeInfo& AppLounch::Type() {
  static const eng::TypeInfo type = eng::describe<AppLounch>("AppLounch")
                                        .field("packageId", &AppLounch::packageId)
                                        .op("OpenApp", &AppLounch::OpenApp);
  return type;
}

void AppLounch::OpenApp() {
  AppLauncherBridge::launchAPP(packageId.empty() ? publisher::kLaunchedApp : packageId);
}
