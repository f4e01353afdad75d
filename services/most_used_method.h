#pragma once
// The game's store and social links, and whether another app is installed: one component on a
// node of its own named "MostUsedMethod", made on first use and kept across every scene change.
// Its addresses are fixed when it is made (services/publisher.h).
//
// A link prefers the matching app when it is installed (the store app, Facebook, YouTube,
// Instagram) and otherwise takes the web address. Asking whether an app is installed never
// fails: a device that cannot be asked counts as having none of them.

#include <string>
#include <string_view>

#include "engine/component.h"

class MostUsedMethod : public eng::ComponentOf<MostUsedMethod> {
 public:
  static const eng::TypeInfo& Type();

  /// The one instance; made (on a new node kept across scenes) the first time it is asked for.
  static MostUsedMethod& Instance();

  std::string playStoreDeveloperName;
  std::string playRateUsLink;      ///< the store app's details link, before a package identifier
  std::string playRateUsLinkHttp;  ///< the store's web details page, before a package identifier
  std::string playMoreAppLink;     ///< the store app's publisher search, before the name
  std::string playMoreAppLinkHttp;
  std::string fb, facebook, yt, youtube, ig, instagram;  ///< app scheme, then web address
  std::string screenShotName = "screentoshare.png";
  /// TakeScreenShotandSave has run in this run.
  static inline bool isTakenAlread = false;

  /// The store's web details page of this app (both are the same link).
  std::string getRateUsLink() const;
  std::string getshareUsLink() const;
  /// The publisher's app list: in the store app when it is installed, else on the store's web.
  std::string getMoreAppLink() const;
  /// The details page of `packageId`, in the store app when it is installed, else on the web.
  std::string storeDetailsLink(std::string_view packageId) const;
  /// "Youtube" or "Instagram" (exactly), anything else for Facebook; the app's own link when
  /// it is installed.
  std::string GetLink(std::string_view linkType) const;

  bool isRequiredAppDownloaded(std::string_view packageName) const;
  /// Whether an app with exactly that package identifier is installed; false when the device
  /// cannot be asked.
  static bool checkPackageAppIsPresent(std::string_view package);

  /// Captures the screen into "screentoshare.png" in the data folder once this frame has been
  /// drawn.
  void TakeScreenShotandSave();
  /// A development line, nothing more.
  void shareMethod(const std::string& url, const std::string& message, bool takeScreenShot);

 private:
  bool storeAppInstalled() const;
};
