#pragma once
// Moves the main camera between virtual cameras. Sits on the main camera's node, beside its
// Camera. In every late update it picks the live virtual camera — the enabled one with the
// highest priority; on a tie the one activated most recently — and puts the node's world
// position and rotation and the Camera's lens (field of view, near, far, frame) on it. A frame
// is blended only between two views that both have one; otherwise the target's is taken.
//
// When the live camera changes, the move is a blend over `defaultBlendSeconds` (read when the
// blend begins) of game time, eased in and out with smoothstep, from wherever the camera is at
// that moment: a change during a blend starts the new blend from the mid-blend pose. The blend
// aims at the live camera's current pose each frame, so a moving target is followed. The first
// live camera the blender ever has is cut to, as is any change with a duration of 0 or less.
// With no enabled virtual camera the main camera stays where it is.
//
// Timing: a blend that begins in frame F leaves the camera at its start pose in F and reaches
// the target in the late update of the frame in which `defaultBlendSeconds` of game time have
// passed since F; `isBlending()` is false from that late update on.

#include "engine/component.h"
#include "engine/math.h"

namespace eng {

class VirtualCamera;

class CameraBlender : public ComponentOf<CameraBlender> {
 public:
  static const TypeInfo& Type();

  float defaultBlendSeconds = 2;

  bool isBlending() const { return blending_; }
  /// The virtual camera the main camera is on or moving to; empty when none is enabled.
  Handle<VirtualCamera> liveCamera() const { return live_; }

 protected:
  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;

 private:
  struct Pose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    float fieldOfView = 60;
    float nearClip = 0.3f;
    float farClip = 1000;
    Vec2 frameMin{0};
    Vec2 frameMax{0};
  };
  Pose currentPose() const;
  void apply(const Pose& pose);

  Handle<VirtualCamera> live_;
  bool hadLive_ = false;
  bool blending_ = false;
  Pose from_;
  double elapsed_ = 0;
  double duration_ = 0;
};

}  // namespace eng
