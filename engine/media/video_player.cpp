/*
 * Plays a clip by turning accumulated game time into a frame index. Each update moves the time on,
 * derives the frame and hands it to showFrame(), which gets pixels from frameImage() and copies
 * them into the picture the target shows. Two remembered indexes, one for the decoded frame and
 * one for the shown frame, keep a frame that lasts several updates from being decoded or copied
 * again.
 */
#include "engine/media/video_player.h"

#include <algorithm>
#include <cmath>

#include "engine/enabled_components.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/time.h"

namespace eng {

const TypeInfo& VideoPlayer::Type() {
  static const TypeInfo type = describe<VideoPlayer>("VideoPlayer")
                                   .field("clip", &VideoPlayer::clip_)
                                   .field("loop", &VideoPlayer::loop)
                                   .field("playOnAwake", &VideoPlayer::playOnAwake)
                                   .field("targetImage", &VideoPlayer::targetImage)
                                   .op("Play", &VideoPlayer::play)
                                   .op("Pause", &VideoPlayer::pause)
                                   .op("Stop", &VideoPlayer::stop);
  return type;
}

void VideoPlayer::setClip(AssetRef<VideoClip> clip) {
  clip_ = std::move(clip);
  prepared_ = playing_ = false;
  time_ = 0;
  frame_ = 0;
  // Both go to -1 because frame 0 of the new clip would otherwise pass for the old clip's frame 0.
  imageFrame_ = -1;
  shownFrame_ = -1;
}

void VideoPlayer::prepare() {
  if (prepared_) return;
  if (!clip_) {
    Log::dev("VideoPlayer on '" + node().name + "' has no clip to prepare");
    return;
  }
  // A first frame that cannot be read leaves the player unprepared, so play() does not start and a
  // later call tries again.
  if (!frameImage()) return;
  // Set before the callback, so that a play() or pause() made from it does not prepare again.
  prepared_ = true;
  showFrame();
  onPrepared_();
}

void VideoPlayer::play() {
  prepare();
  // The time is kept, so play resumes where pause() left it.
  playing_ = prepared_;
}

void VideoPlayer::pause() {
  prepare();
  playing_ = false;
}

void VideoPlayer::stop() {
  playing_ = false;
  time_ = 0;
  frame_ = 0;
  if (prepared_) showFrame();
}

void VideoPlayer::showFrame() {
  Image* target = targetImage.get();
  if (!target || shownFrame_ == frame_) return;
  const RgbaImage* image = frameImage();
  if (!image) return;
  if (!shownPicture_) shownPicture_ = std::make_shared<Texture>();
  shownPicture_->image = *image;
  shownPicture_->path = clip_->path;
  ++shownPicture_->revision;
  target->sprite = shownPicture_;
  shownFrame_ = frame_;
}

const RgbaImage* VideoPlayer::frameImage() {
  if (!clip_ || clip_->frames.empty()) return nullptr;
  if (imageFrame_ != frame_) {
    std::string error;
    if (!readImage(clip_->frames[frame_], image_, &error)) {
      Log::error("VideoPlayer on '" + node().name + "': " + error);
      return nullptr;
    }
    // Recorded only after a successful read, so a failed frame is read again on the next request.
    imageFrame_ = frame_;
  }
  return &image_;
}

void VideoPlayer::setPreparedCallback(Component& owner, std::function<void()> fn) {
  onPrepared_ = {&owner, std::move(fn)};
}

void VideoPlayer::setEndCallback(Component& owner, std::function<void()> fn) {
  onEnd_ = {&owner, std::move(fn)};
}

void VideoPlayer::awake() {
  if (playOnAwake && clip_) play();
}

void VideoPlayer::update() {
  if (!playing_ || !clip_) return;
  time_ += Time::deltaTime();
  const double length = clip_->lengthSeconds();
  // A frame boundary reached to within rounding counts as reached.
  constexpr double kSlack = 1e-6;
  if (time_ >= length - kSlack) {
    if (loop) {
      // With a length of 1 s, 1.02 wraps to about 0.02, keeping the overshoot. The slack makes
      // 0.9999995 wrap to nearly 0 instead of staying on the last frame.
      time_ = std::fmod(time_ + kSlack, length);
    } else {
      time_ = length;
      playing_ = false;
    }
    frame_ = loop ? static_cast<long>(std::floor(time_ * clip_->frameRate + kSlack))
                  : clip_->frameCount() - 1;
    showFrame();
    // Runs last, since the callback may call stop() or setClip() and change the state used above.
    onEnd_();
    return;
  }
  frame_ = std::min(static_cast<long>(std::floor(time_ * clip_->frameRate + kSlack)),
                    clip_->frameCount() - 1);
  showFrame();
}

void VideoPlayer::onEnable() { EnabledComponents<VideoPlayer>::add(this); }
void VideoPlayer::onDisable() { EnabledComponents<VideoPlayer>::remove(this); }

}  // namespace eng
