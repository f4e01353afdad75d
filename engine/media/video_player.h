#pragma once
// Plays a VideoClip (video_clip.h) on a node, in game time. prepare() readies the clip and
// decodes its first frame; play() and pause() prepare it first when needed, so a paused player
// shows the first frame without moving. While playing, the frame index follows the time played
// (frame = time x frame rate). At the end of the clip the end callback runs; a looping player
// starts over (and calls it at every end), any other stops on its last frame.
//
// The two callbacks are bound to an owner component and dropped once that owner is gone.
// Changing the clip (setClip) unprepares the player and returns it to frame 0.
//
// With `targetImage` set, the player shows its current frame on that UI image: the frame goes
// into a picture the player owns, which the image shows as its sprite.

#include <functional>

#include "engine/component.h"
#include "engine/media/image_file.h"
#include "engine/media/texture.h"
#include "engine/media/video_clip.h"
#include "engine/ui/image.h"

namespace eng {

class VideoPlayer : public ComponentOf<VideoPlayer> {
 public:
  static const TypeInfo& Type();

  bool loop = false;
  bool playOnAwake = false;
  Handle<Image> targetImage;  ///< shows the current frame, when set

  const AssetRef<VideoClip>& clip() const { return clip_; }
  void setClip(AssetRef<VideoClip> clip);

  void prepare();
  bool isPrepared() const { return prepared_; }
  void play();
  void pause();
  /// Stops and returns to frame 0.
  void stop();
  bool isPlaying() const { return playing_; }

  long frame() const { return frame_; }
  /// Seconds played since frame 0.
  double time() const { return time_; }
  /// The current frame's pixels, decoded on demand; null without a prepared clip or when the
  /// frame file cannot be read (that is reported).
  const RgbaImage* frameImage();

  void setPreparedCallback(Component& owner, std::function<void()> fn);
  void setEndCallback(Component& owner, std::function<void()> fn);

 protected:
  void onEnable() override;
  void onDisable() override;
  void awake() override;
  void update() override;

 private:
  struct Callback {
    Handle<Component> owner;
    std::function<void()> fn;
    void operator()() const {
      if (owner && fn) fn();
    }
  };

  /// Puts the current frame on `targetImage` if it is not there yet.
  void showFrame();

  AssetRef<VideoClip> clip_;
  bool prepared_ = false;
  bool playing_ = false;
  double time_ = 0;
  long frame_ = 0;
  RgbaImage image_;
  long imageFrame_ = -1;  ///< which frame image_ holds
  std::shared_ptr<Texture> shownPicture_;
  long shownFrame_ = -1;  ///< which frame shownPicture_ holds
  Callback onPrepared_;
  Callback onEnd_;
};

}  // namespace eng
