// How the simulated network's ads look: made-up advertisers on flat shapes, sized in phone
// points so they read the same at any window size.

#include <cmath>
#include <string>

#include "platform/sdl/ad_overlay.h"

namespace sdl {
namespace {

struct Creative {
  const char* brand;
  const char* tagline;
  const char* action;  ///< the call to action on its button
  // Fills the card and the banner's icon and button, and is the ink on the full-screen ad's white
  // mark and button, so it has to stand out against white.
  eng::Color color;
};

// A row missing here would still compile but leave null strings, and the drawing code reads
// `brand[0]`, so the rows must match AdOverlay::kCreatives in number.
constexpr Creative kCreatives[AdOverlay::kCreatives] = {
    {"Fresh Fold", "Laundry that folds itself. Almost.", "INSTALL", {0.13f, 0.58f, 0.55f, 1}},
    {"Pantry Pals", "Snacks sorted, shelves smiling.", "PLAY FREE", {0.93f, 0.50f, 0.17f, 1}},
    {"Sock Quest", "Find every lost sock!", "PLAY FREE", {0.47f, 0.33f, 0.78f, 1}},
};

const eng::Color kWhite{1, 1, 1, 1};
const eng::Color kInk{0.13f, 0.14f, 0.18f, 1};
const eng::Color kGrey{0.45f, 0.47f, 0.52f, 1};
const eng::Color kBackdrop{0.07f, 0.08f, 0.11f, 1};
const eng::Color kBadge{1.0f, 0.78f, 0.20f, 1};
const eng::Color kEarned{0.35f, 0.85f, 0.45f, 1};

// Wraps, so a caller may count upwards without end: with three rows, index 4 gives row 1, Pantry
// Pals. The index must not be negative.
const Creative& creative(int index) { return kCreatives[index % AdOverlay::kCreatives]; }

/// `r` moved in from every side by `by`.
eng::Rect inset(eng::Rect r, float by) { return {r.min + by, r.size - 2 * by}; }

/// The small "Ad" tag every ad carries, its lower-left corner at `at`.
void badge(ScreenPicture& out, eng::Vec2 at, float pt) {
  const eng::Rect tag{at, eng::Vec2(28, 18) * pt};
  out.box(tag, kBadge, 4 * pt);
  out.label("Ad", tag, 12 * pt, kInk);
}

}  // namespace

ScreenPicture AdOverlay::picture(eng::Vec2 screen, double now, const eng::SafeArea& safe) const {
  ScreenPicture out;
  const Layout at = layout(screen, safe);
  // The banner goes in first, so that the full-screen ad's opaque backdrop lies over it when both
  // are up.
  if (banner_) drawBanner(out, at);
  if (open_) drawFullScreen(out, at, screen, now);
  return out;
}

void AdOverlay::drawBanner(ScreenPicture& out, const Layout& at) const {
  const float pt = at.point;
  const eng::Rect strip = at.banner;
  const Creative& c = creative(banner_->creative);
  out.box(strip, {0.97f, 0.97f, 0.96f, 1});
  const bool bottom = banner_->position == eng::BannerPosition::Bottom;
  // A line one point thick on the edge facing the game. As y grows upwards, that is the top edge
  // of a bottom banner and the lower edge of a top one.
  out.box({{strip.min.x, bottom ? strip.max().y - pt : strip.min.y}, {strip.size.x, pt}},
          {0.80f, 0.80f, 0.78f, 1});
  const float middle = strip.center().y;
  // Keeps at least 6 pt free above and below the icon: a strip 50 pt high gives the full 38 pt,
  // one of 44 pt gives 32.
  const float icon = std::min(38 * pt, strip.size.y - 12 * pt);
  const eng::Rect iconBox{{strip.min.x + 10 * pt, middle - icon * 0.5f}, eng::Vec2(icon)};
  out.box(iconBox, c.color, 8 * pt);
  // Takes a single byte, so a brand has to begin with a plain ASCII letter.
  out.label(std::string(1, c.brand[0]), iconBox, icon * 0.6f, kWhite);
  const eng::Rect button{{strip.max().x - 94 * pt, middle - 16 * pt}, eng::Vec2(84, 32) * pt};
  out.box(button, c.color, 16 * pt);
  out.label("OPEN", button, 14 * pt, kWhite);
  const float textX = iconBox.max().x + 10 * pt;
  // The text gets what the icon and button leave. On a strip 320 pt wide with a 38 pt icon it
  // starts at 58 pt and ends at 218, 8 pt short of the button.
  const eng::Rect text{{textX, strip.min.y}, {button.min.x - 8 * pt - textX, strip.size.y}};
  // 28 and 0.8 repeat the tag's width in badge() and the scale passed to it below; change them
  // together or the name runs into the tag.
  const float tag = 28 * 0.8f * pt + 6 * pt;  // the "Ad" tag before the name
  badge(out, {text.min.x, middle + 3 * pt}, 0.8f * pt);
  out.label(c.brand, {{text.min.x + tag, middle}, {text.size.x - tag, 22 * pt}}, 16 * pt, kInk,
            eng::TextAlignment::LowerLeft);
  out.label(c.tagline, {{text.min.x, middle - 20 * pt}, {text.size.x, 18 * pt}}, 11 * pt, kGrey,
            eng::TextAlignment::UpperLeft);
}

void AdOverlay::drawFullScreen(ScreenPicture& out, const Layout& at, eng::Vec2 screen,
                               double now) const {
  const float pt = at.point;
  const Creative& c = creative(open_->creative);
  const headless::AdFormat format = open_->format;
  const bool rewarded = headless::isRewarded(format);
  const double left = countdown(now);
  // Rounded up, so the last 0.2 s still reads 1 and the count does not show 0 while time is left.
  const int seconds = static_cast<int>(std::ceil(left));

  out.box({{0, 0}, screen}, kBackdrop);
  badge(out, {12 * pt, screen.y - 12 * pt - 18 * pt}, pt);

  // The heading beside the tag: what kind of ad this is, and for a rewarded one how long until
  // the reward, with a bar that fills as it is watched.
  const eng::Rect heading{{48 * pt, at.close.min.y}, {at.close.min.x - 56 * pt, at.close.size.y}};
  std::string title = format == headless::AdFormat::AppOpen ? "Welcome back" : "Sponsored";
  eng::Color titleColor = kWhite;
  if (rewarded) {
    title = left > 0 ? "Reward in " + std::to_string(seconds) + " s" : "Reward earned!";
    if (left <= 0) titleColor = kEarned;
    const eng::Rect bar{{0, at.close.min.y - 14 * pt}, {screen.x, 4 * pt}};
    out.box(bar, {1, 1, 1, 0.15f});
    // With a quarter of kRewardAfterSeconds left, three quarters of the bar is filled. The
    // countdown must stay between 0 and kRewardAfterSeconds for the bar to stay within the screen.
    const float watched = static_cast<float>(1 - left / kRewardAfterSeconds);
    out.box({bar.min, {bar.size.x * watched, bar.size.y}}, left > 0 ? kBadge : kEarned);
  }
  out.label(title, heading, 18 * pt, titleColor, eng::TextAlignment::MiddleLeft);

  // The advertiser's picture: its mark, name, line and button.
  const eng::Rect card = at.card;
  out.box(card, c.color, 18 * pt);
  const eng::Vec2 middle = card.center();
  // Everything in the upper part of the card hangs from this mark, which starts 40 pt below the
  // card's top. Its corner radius is half its side, which makes it a circle.
  const eng::Rect mark{{middle.x - 48 * pt, card.max().y - 40 * pt - 96 * pt}, eng::Vec2(96 * pt)};
  out.box(mark, kWhite, 48 * pt);
  out.label(std::string(1, c.brand[0]), mark, 56 * pt, c.color);
  // The name's box ends 16 pt below the mark and the tagline's begins where the name's stops, 60
  // pt below it.
  out.label(c.brand, {{card.min.x, mark.min.y - 60 * pt}, {card.size.x, 44 * pt}}, 30 * pt, kWhite);
  out.label(c.tagline, inset({{card.min.x, mark.min.y - 100 * pt}, {card.size.x, 40 * pt}}, 8 * pt),
            17 * pt, {1, 1, 1, 0.9f});
  const eng::Rect action{{middle.x - 100 * pt, card.min.y + 28 * pt}, eng::Vec2(200, 48) * pt};
  out.box(action, kWhite, 24 * pt);
  out.label(c.action, action, 20 * pt, c.color);
  if (format == headless::AdFormat::AppOpen)
    out.label("Tidy Closet goes on after this ad", {{0, 16 * pt}, {screen.x, 32 * pt}}, 15 * pt,
              kGrey);

  // The close button, or the count until it comes.
  const eng::Rect close = at.close;
  // A rewarded ad has a labelled button from its first moment, dim until the reward is earned,
  // because its count is already in the heading. The other formats show their count here instead.
  if (rewarded) {
    const bool earned = left <= 0;
    out.box(close, earned ? kWhite : eng::Color(1, 1, 1, 0.18f), close.size.y * 0.5f);
    out.label(earned ? "Close \xC3\x97" : "Skip \xC3\x97", close, 16 * pt, earned ? kInk : kWhite);
  } else if (closeShown(now)) {
    out.box(close, kWhite, close.size.y * 0.5f);
    out.label("\xC3\x97", close, 28 * pt, kInk);
  } else {
    out.box(close, {1, 1, 1, 0.18f}, close.size.y * 0.5f);
    out.label(std::to_string(seconds), close, 18 * pt, kWhite);
  }
}

}  // namespace sdl
