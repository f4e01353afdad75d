/*
 * Builds store and social links by choosing between an app-scheme address and a web one, and saves
 * a screenshot of the frame. Instance fills the address fields from the publisher constants, and
 * the link getters read those fields at call time. Each choice between app and web ends in
 * checkPackageAppIsPresent, which looks for an exact match in the device's package list. The
 * screenshot runs apart from this, as a sequence that outlives the call that starts it.
 */
#include "services/most_used_method.h"

#include <vector>

#include "engine/app_info.h"
#include "engine/data_folder.h"
#include "engine/engine.h"
#include "engine/installed_apps.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/plain_file_name.h"
#include "engine/screen_capture.h"
#include "services/publisher.h"

namespace {

// The store app and the social apps, by their package identifiers.
constexpr std::string_view kStoreApp = "com.android.vending";
constexpr std::string_view kOldStoreApp = "com.google.market";
constexpr std::string_view kYoutubeApp = "com.google.android.youtube";
constexpr std::string_view kInstagramApp = "com.instagram.android";
constexpr std::string_view kFacebookApp = "com.facebook.katana";

/// The instance of the current engine's run.
eng::Handle<MostUsedMethod>& current() {
  static eng::Handle<MostUsedMethod> instance;
  return instance;
}

}  // namespace

const eng::TypeInfo& MostUsedMethod::Type() {
  // Built once, on the first call. screenShotName carries a plain-file-name check because it is
  // joined to the data folder's path, where an absolute path would replace the folder.
  static const eng::TypeInfo type =
      eng::describe<MostUsedMethod>("MostUsedMethod")
          .field("playStoreDeveloperName", &MostUsedMethod::playStoreDeveloperName)
          .field("playRateUsLink", &MostUsedMethod::playRateUsLink)
          .field("playRateUsLinkHttp", &MostUsedMethod::playRateUsLinkHttp)
          .field("playMoreAppLink", &MostUsedMethod::playMoreAppLink)
          .field("playMoreAppLinkHttp", &MostUsedMethod::playMoreAppLinkHttp)
          .field("fb", &MostUsedMethod::fb)
          .field("facebook", &MostUsedMethod::facebook)
          .field("yt", &MostUsedMethod::yt)
          .field("youtube", &MostUsedMethod::youtube)
          .field("ig", &MostUsedMethod::ig)
          .field("instagram", &MostUsedMethod::instagram)
          .field<std::string>("screenShotName", &MostUsedMethod::screenShotName,
                              eng::isPlainFileName)
          .op("TakeScreenShotandSave", &MostUsedMethod::TakeScreenShotandSave);
  return type;
}

MostUsedMethod& MostUsedMethod::Instance() {
  eng::Handle<MostUsedMethod>& instance = current();
  // The handle yields null once its component is gone, so a later call builds a new node and fills
  // the fields again.
  if (MostUsedMethod* m = instance.get()) return *m;
  eng::Engine& engine = eng::Engine::current();
  eng::Node* node = engine.scene().createNode("MostUsedMethod");
  engine.scene().keepAcrossScenes(node);
  auto* m = node->addComponent<MostUsedMethod>();
  m->playStoreDeveloperName = publisher::kDeveloperName;
  m->playRateUsLink = publisher::kStoreAppDetails;
  m->playRateUsLinkHttp = publisher::kStoreWebDetails;
  m->playMoreAppLink = publisher::kStoreAppSearch;
  m->playMoreAppLinkHttp = publisher::kStoreWebSearch;
  m->fb = publisher::kFacebookApp;
  m->facebook = publisher::kFacebookWeb;
  m->yt = publisher::kYoutubeApp;
  m->youtube = publisher::kYoutubeWeb;
  m->ig = publisher::kInstagramApp;
  m->instagram = publisher::kInstagramWeb;
  instance = m;
  return *m;
}

std::string MostUsedMethod::getRateUsLink() const {
  // Takes the web form without asking whether the store app is installed. The identifier is
  // appended as is, so the prefix must end exactly where it belongs.
  return playRateUsLinkHttp + eng::AppInfo::get().packageId;
}

std::string MostUsedMethod::getshareUsLink() const { return getRateUsLink(); }

bool MostUsedMethod::storeAppInstalled() const {
  return isRequiredAppDownloaded(kStoreApp) || isRequiredAppDownloaded(kOldStoreApp);
}

std::string MostUsedMethod::getMoreAppLink() const {
  // The parentheses matter: without them the name would be joined to the web prefix alone, and the
  // store app's link would end before it.
  return (storeAppInstalled() ? playMoreAppLink : playMoreAppLinkHttp) + playStoreDeveloperName;
}

std::string MostUsedMethod::storeDetailsLink(std::string_view packageId) const {
  return (storeAppInstalled() ? playRateUsLink : playRateUsLinkHttp) + std::string(packageId);
}

std::string MostUsedMethod::GetLink(std::string_view linkType) const {
  // The match is case-sensitive: "youtube" fails both tests and gets a Facebook link.
  if (linkType == "Youtube") return isRequiredAppDownloaded(kYoutubeApp) ? yt : youtube;
  if (linkType == "Instagram") return isRequiredAppDownloaded(kInstagramApp) ? ig : instagram;
  return isRequiredAppDownloaded(kFacebookApp) ? fb : facebook;
}

bool MostUsedMethod::isRequiredAppDownloaded(std::string_view packageName) const {
  return checkPackageAppIsPresent(packageName);
}

bool MostUsedMethod::checkPackageAppIsPresent(std::string_view package) {
  eng::InstalledApps* apps = eng::installedApps();
  std::vector<std::string> packages;
  // A missing service or a failed listing gives false, which sends the link getters to their web
  // addresses.
  if (!apps || !apps->list(packages)) return false;
  for (const std::string& p : packages)
    if (p == package) return true;
  return false;
}

void MostUsedMethod::TakeScreenShotandSave() {
  const std::filesystem::path file = eng::persistentDataPath() / screenShotName;
  // The path is passed as a parameter so that the coroutine keeps its own copy. A capture would
  // live in the temporary lambda, which is gone by the time the sequence resumes at the end of the
  // frame.
  startSequence([](std::filesystem::path file) -> eng::Sequence {
    co_await eng::endOfFrame();
    std::string error;
    if (!eng::captureScreenToPng(file, &error)) eng::Log::warn("screenshot: " + error);
  }(file));
  // Set as soon as the sequence is started, so true does not mean the file exists: a failed
  // capture only logs a warning and leaves the flag set.
  isTakenAlread = true;
}

void MostUsedMethod::shareMethod(const std::string&, const std::string&, bool) {
  eng::Log::dev("OnShareCalled");
}
