#pragma once
// The publisher's configuration: the store and social addresses, the legal pages and the
// publisher's other apps that the game promotes (house ads, the download offer, the "play" link).
// Everything here is the publisher's to change; nothing else in the game spells an address out.

#include <array>
#include <string_view>

namespace publisher {

/// The publisher's developer name in the app store, as its search knows it.
inline constexpr std::string_view kDeveloperName = "Quorvane";

/// The store app's own links and the store's web pages; a package identifier or the developer
/// name follows each.
inline constexpr std::string_view kStoreAppDetails = "market://details?id=";
inline constexpr std::string_view kStoreWebDetails =
    "https://play.google.com/store/apps/details?id=";
inline constexpr std::string_view kStoreAppSearch = "market://search?q=pub:";
inline constexpr std::string_view kStoreWebSearch = "https://play.google.com/store/search?q=pub:";

/// The publisher's social pages, each in its app's own scheme and as a web address.
inline constexpr std::string_view kFacebookApp = "fb://page/quorvane";
inline constexpr std::string_view kFacebookWeb = "https://www.facebook.com/quorvane";
inline constexpr std::string_view kYoutubeApp = "vnd.youtube://www.youtube.com/@quorvane";
inline constexpr std::string_view kYoutubeWeb = "https://www.youtube.com/@quorvane";
inline constexpr std::string_view kInstagramApp = "instagram://user?username=quorvane";
inline constexpr std::string_view kInstagramWeb = "https://www.instagram.com/quorvane";

inline constexpr std::string_view kPrivacyPolicy = "https://quorvane.example/tidy-closet/privacy";
inline constexpr std::string_view kTermsOfUse = "https://quorvane.example/tidy-closet/terms";

/// One of the publisher's other apps.
struct PromotedApp {
  std::string_view packageId;
  std::string_view name;
};

/// The promoted apps in their fixed order: house-ad video "CustomAds/" + i and offer picture
/// "ads/" + (i + 1) show app i.
inline constexpr std::array<PromotedApp, 4> kPromotedApps{{
    {"com.quorvane.sockquest", "Sock Quest"},
    {"com.quorvane.spicerack", "Spice Rack"},
    {"com.quorvane.shoeshelf", "Shoe Shelf"},
    {"com.quorvane.toolbox", "Tool Box"},
}};

/// The app the "play" button of the settings starts (AppLounch).
inline constexpr std::string_view kLaunchedApp = kPromotedApps[0].packageId;

}  // namespace publisher
