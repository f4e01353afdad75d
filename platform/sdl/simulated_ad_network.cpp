/*
 * Puts ads on an overlay and ends full-screen ones, either by a scripted outcome in frame() or by
 * a player's click. Both ways read the reward first, then take the overlay down, then report
 * through close(). Showing or removing an ad bumps changes_, which tells ShownFrame to fetch a new
 * picture.
 */
#include "platform/sdl/simulated_ad_network.h"

#include "engine/engine.h"
#include "engine/json_writer.h"

namespace sdl {

void SimulatedAdNetwork::present(headless::AdFormat format) {
  // Other formats leave the scripted outcome untaken, and frame() then leaves them for the player
  // to close.
  scripted_ = headless::isRewarded(format) ? takeScriptedOutcome() : std::nullopt;
  overlay_.open(format, now(), showNumber() % AdOverlay::kCreatives);
  ++changes_;
}

void SimulatedAdNetwork::presentBanner(eng::BannerPosition position, eng::BannerSize size) {
  // Another advertiser than the first full-screen ad's, so the two do not look alike.
  overlay_.showBanner(position, size, AdOverlay::kCreatives - 1);
  ++changes_;
}

void SimulatedAdNetwork::takeDown() {
  overlay_.close();
  scripted_.reset();
  ++changes_;
}

void SimulatedAdNetwork::frame() {
  if (!overlay_.format() || !scripted_) return;
  const bool earned = overlay_.rewardEarned(now());
  if (*scripted_ && !earned) return;
  takeDown();
  close(showNumber(), earned);
}

bool SimulatedAdNetwork::covers(eng::Vec2 p) {
  return overlay_.covers(p, engine().screenSize(), engine().safeArea());
}

void SimulatedAdNetwork::click(eng::Vec2 pressedAt, eng::Vec2 releasedAt) {
  const eng::Vec2 screen = engine().screenSize();
  const eng::SafeArea& safe = engine().safeArea();
  if (!overlay_.onClose(pressedAt, screen, now(), safe) ||
      !overlay_.onClose(releasedAt, screen, now(), safe))
    return;
  // The reward and show number are both settled at the click; the queued work only passes them on.
  const bool earned = overlay_.rewardEarned(now());
  takeDown();
  // The click comes with the frame's input; the game hears of it with the frame's other ad news.
  runOnMainThread([this, show = showNumber(), earned] { close(show, earned); });
}

void SimulatedAdNetwork::runOnMainThread(std::function<void()> work) {
  // Queue first, then wake: a loop woken earlier could find nothing to do and sleep again.
  ScriptedAds::runOnMainThread(std::move(work));
  if (wakeLoop_) wakeLoop_();
}

ScreenPicture SimulatedAdNetwork::picture() {
  return overlay_.picture(engine().screenSize(), now(), engine().safeArea());
}

void SimulatedAdNetwork::writeFields(eng::JsonWriter& w) const {
  ScriptedAds::writeFields(w);
  w.key("countdown").value(overlay_.countdown(now()));
  w.key("closeButton").value(overlay_.closeShown(now()));
  w.key("rewardEarned").value(overlay_.rewardEarned(now()));
}

}  // namespace sdl
