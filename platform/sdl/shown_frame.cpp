/*
 * Decides whether a frame differs from the one last confirmed on screen: needsDrawing() fills
 * next_, and drawn() promotes it to shown_.
 */
#include "platform/sdl/shown_frame.h"

#include "engine/frame_fingerprint.h"
#include "platform/sdl/simulated_ad_network.h"

namespace sdl {

bool ShownFrame::needsDrawing(eng::Engine& engine, SimulatedAdNetwork& ads, eng::IVec2 size,
                              bool moves) {
  if (ads.fullScreenShown() || ads.changes() != adsPictureChanges_) {
    adsPicture_ = ads.picture();
    adsPictureChanges_ = ads.changes();
    next_.ads = adsPicture_.fingerprint();
  }
  next_.game = moves ? std::nullopt : std::optional(eng::frameFingerprint(engine));
  next_.size = size;
  // An absent game fingerprint forces a draw, so two moving frames are never taken as equal.
  return !shown_ || !next_.game || next_.game != shown_->game || next_.ads != shown_->ads ||
         next_.size != shown_->size;
}

void ShownFrame::drawn() { shown_ = next_; }

}  // namespace sdl
