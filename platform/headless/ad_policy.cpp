/*
 * Turns the policy text into an AdPolicy and names the ad formats. parse() tries the whole-text
 * words first, then splits at commas and takes each term as a format or a key=value setting. It
 * stops at the first bad term, with the reason in `why` if the caller gave one.
 */
#include "platform/headless/ad_policy.h"

#include <charconv>
#include <vector>

namespace headless {
namespace {

constexpr std::string_view kPolicies =
    "a policy is always, never, off, or a comma-separated list of formats (banner, app-open, "
    "interstitial, video, rewarded-interstitial) and settings (fill=0..1, seed=N, load=SECONDS)";

// "video" is a short form; the other names are those of adFormatName, so "rewarded-video" works
// too.
std::optional<AdFormat> formatNamed(std::string_view name) {
  if (name == "video") return AdFormat::RewardedVideo;
  for (AdFormat f : kAdFormats)
    if (adFormatName(f) == name) return f;
  return std::nullopt;
}

template <class T>
bool number(std::string_view text, T& out) {
  // from_chars stops at the first character it cannot use, so the end is checked as well: "0.5x"
  // and empty text are refused.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

std::vector<std::string_view> terms(std::string_view text) {
  std::vector<std::string_view> out;
  for (size_t at = 0;;) {
    const size_t comma = text.find(',', at);
    // At the last term comma is npos, and substr cuts the oversized length to what is left.
    // "video," gives "video" and an empty term, which parse() refuses.
    out.push_back(text.substr(at, comma - at));
    if (comma == std::string_view::npos) return out;
    at = comma + 1;
  }
}

}  // namespace

std::string_view adFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "banner";
    case AdFormat::AppOpen:
      return "app-open";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::RewardedVideo:
      return "rewarded-video";
    case AdFormat::RewardedInterstitial:
      return "rewarded-interstitial";
  }
  return "?";
}

bool isRewarded(AdFormat format) {
  return format == AdFormat::RewardedVideo || format == AdFormat::RewardedInterstitial;
}

std::optional<AdPolicy> AdPolicy::parse(std::string_view text, std::string* why) {
  const std::string quoted = "\"" + std::string(text) + "\"";
  auto fail = [&](const std::string& what) -> std::optional<AdPolicy> {
    if (why) *why = "unknown ad policy " + quoted + ": " + what + "; " + std::string(kPolicies);
    return std::nullopt;
  };
  if (text == "always" || text == "all") return AdPolicy{};
  AdPolicy p;
  if (text == "never" || text == "none") {
    p.served.fill(false);
    return p;
  }
  if (text == "off") {
    p.mayShowAds = false;
    p.served.fill(false);
    return p;
  }
  bool named = false, fill = false, seed = false, load = false;
  // Starts all false and is kept apart from p.served, whose default is all true.
  std::array<bool, kAdFormatCount> served{};
  for (std::string_view term : terms(text)) {
    const size_t eq = term.find('=');
    const std::string_view key = term.substr(0, eq);
    const std::string_view value =
        eq == std::string_view::npos ? std::string_view{} : term.substr(eq + 1);
    const std::string shown = "\"" + std::string(term) + "\"";
    if (eq == std::string_view::npos) {
      const auto format = formatNamed(term);
      if (!format) return fail(shown + " is neither a format nor a setting");
      served[static_cast<int>(*format)] = named = true;
    } else if (key == "fill") {
      // The range test is written as a negated "inside", so that a NaN, which from_chars accepts,
      // fails too.
      if (fill || !number(value, p.fill) || !(p.fill >= 0 && p.fill <= 1))
        return fail(shown + ": fill is a chance from 0 to 1, given once");
      fill = true;
    } else if (key == "seed") {
      if (seed || !number(value, p.seed))
        return fail(shown + ": seed is a whole number from 0 up, given once");
      seed = true;
    } else if (key == "load") {
      if (load || !number(value, p.loadSeconds) || !(p.loadSeconds >= 0 && p.loadSeconds <= 60))
        return fail(shown + ": load is seconds from 0 to 60, given once");
      load = true;
    } else {
      return fail(shown + " is not a setting");
    }
  }
  // "fill=0.5" names no format and keeps all five; "video,load=2" leaves just rewarded video.
  if (named) p.served = served;
  return p;
}

}  // namespace headless
