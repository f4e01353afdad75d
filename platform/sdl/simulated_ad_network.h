#pragma once
// The window's ad network: the headless network's loading, fill and records (the same --ads
// policy gives the same ads), with ads a player sees and closes. The banner stays along the
// bottom of the window; full-screen ads stay over the game until the player closes them with
// their close button (AdOverlay has the countdowns). A rewarded ad pays only when closed after
// its countdown has run out; closed before, it is skipped without the reward.
//
// A replay script's `ad reward` / `ad decline` closes the next rewarded ad by itself: once the
// reward is earned, or on the next frame. Main thread only.

#include <cstdint>
#include <functional>
#include <utility>

#include "platform/headless/scripted_ads.h"
#include "platform/sdl/ad_overlay.h"

namespace sdl {

class SimulatedAdNetwork : public headless::ScriptedAds {
 public:
  /// `wakeLoop` (may be empty) is called from any thread once work was handed to the main
  /// thread, to wake a front end's loop that sleeps waiting for input.
  explicit SimulatedAdNetwork(headless::AdPolicy policy, std::function<void()> wakeLoop = {})
      : ScriptedAds(policy), wakeLoop_(std::move(wakeLoop)) {}

  /// `p` (screen pixels) lands on an ad, so the game must not have the press.
  bool covers(eng::Vec2 p);
  /// A press on an ad went down at `pressedAt` and was released at `releasedAt`: both on the
  /// close button, it closes the full-screen ad.
  void click(eng::Vec2 pressedAt, eng::Vec2 releasedAt);
  /// A full-screen ad is on screen: its countdown moves, so the window must go on drawing.
  bool fullScreenShown() const { return overlay_.format().has_value(); }
  /// What to draw over the game now.
  ScreenPicture picture();
  /// Counts every time an ad came or went, so the window knows a still frame is out of date.
  std::uint64_t changes() const { return changes_; }
  const AdOverlay& overlay() const { return overlay_; }
  /// Any thread; also wakes the front end's loop.
  void runOnMainThread(std::function<void()> work) override;

 protected:
  void present(headless::AdFormat format) override;
  void presentBanner(eng::BannerPosition position, eng::BannerSize size) override;
  /// Ends a rewarded ad as the script said, once it may.
  void frame() override;
  void writeFields(eng::JsonWriter& w) const override;

 private:
  /// The full-screen ad leaves the screen.
  void takeDown();

  const std::function<void()> wakeLoop_;
  AdOverlay overlay_;
  std::uint64_t changes_ = 0;
  std::optional<bool> scripted_;  ///< how the ad on screen ends by itself, as the script said
};

}  // namespace sdl
