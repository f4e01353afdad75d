#pragma once
// Which ads the simulated ad networks have, from `--ads POLICY`. The headless runner's network
// and the window's read the same policy the same way, so a policy decides what is ready in both.
//
//   always (or all)   every format finds an ad at every load, at once
//   never (or none)   ads may be shown, but no format ever finds one
//   off               ads may not be shown at all
//   otherwise a comma-separated list of
//     formats          banner, app-open, interstitial, video (or rewarded-video),
//                      rewarded-interstitial: only these ever find an ad (all when none is named)
//     fill=F           each load finds an ad with chance F, 0 to 1 (default 1)
//     seed=N           seed of those draws (default 1)
//     load=S           a load takes S seconds, 0 to 60 (default 0)
// for example "fill=0.5,seed=7" or "video,interstitial,load=2".

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace headless {

enum class AdFormat { Banner, AppOpen, Interstitial, RewardedVideo, RewardedInterstitial };
inline constexpr int kAdFormatCount = 5;
inline constexpr std::array<AdFormat, kAdFormatCount> kAdFormats{
    AdFormat::Banner, AdFormat::AppOpen, AdFormat::Interstitial, AdFormat::RewardedVideo,
    AdFormat::RewardedInterstitial};

/// "banner", "app-open", "interstitial", "rewarded-video", "rewarded-interstitial".
std::string_view adFormatName(AdFormat format);
bool isRewarded(AdFormat format);

struct AdPolicy {
  bool mayShowAds = true;
  std::array<bool, kAdFormatCount> served{true, true, true, true, true};
  double fill = 1;         ///< chance that one load of a served format finds an ad
  std::uint64_t seed = 1;  ///< of the fill draws
  double loadSeconds = 0;  ///< how long one load takes

  bool serves(AdFormat format) const { return served[static_cast<int>(format)]; }

  /// The policy, or nothing with `why` naming the part that is wrong and the policies there are.
  static std::optional<AdPolicy> parse(std::string_view text, std::string* why);
};

}  // namespace headless
