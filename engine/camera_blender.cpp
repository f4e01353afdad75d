/*
 * Each late update picks the live virtual camera, compares it with the one remembered from the
 * last update, and writes either its pose or an eased mix to the node and the Camera beside it. A
 * change of live camera captures the present pose as the start of a blend; later updates add game
 * time to it. The target pose is read afresh each time, while the start pose stays fixed.
 */
#include "engine/camera_blender.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/camera.h"
#include "engine/enabled_components.h"
#include "engine/node.h"
#include "engine/time.h"
#include "engine/virtual_camera.h"

namespace eng {
namespace {

VirtualCamera* pickLive() {
  VirtualCamera* best = nullptr;
  // Later entries were activated more recently, so `>=` hands a tie to the newest.
  for (const Handle<VirtualCamera>& h : VirtualCamera::enabledInActivationOrder())
    if (VirtualCamera* v = h.get();
        v->isActiveAndEnabled() && (!best || v->priority >= best->priority))
      best = v;
  return best;
}

float smoothstep(float t) { return t * t * (3 - 2 * t); }

// A template because Pose is private to CameraBlender: a free function cannot name it but can
// deduce it.
template <class Pose>
bool hasFrame(const Pose& p) {
  return p.frameMax.x > p.frameMin.x && p.frameMax.y > p.frameMin.y;
}

}  // namespace

const TypeInfo& CameraBlender::Type() {
  static const TypeInfo type =
      describe<CameraBlender>("CameraBlender")
          .field("defaultBlendSeconds", &CameraBlender::defaultBlendSeconds);
  return type;
}

CameraBlender::Pose CameraBlender::currentPose() const {
  Pose p{node().position(), node().rotation()};
  if (const Camera* cam = node().getComponent<Camera>()) {
    p.fieldOfView = cam->fieldOfView;
    p.nearClip = cam->nearClip;
    p.farClip = cam->farClip;
    p.frameMin = cam->frameMin;
    p.frameMax = cam->frameMax;
  }
  return p;
}

void CameraBlender::apply(const Pose& pose) {
  node().setPosition(pose.position);
  node().setRotation(pose.rotation);
  if (Camera* cam = node().getComponent<Camera>()) {
    cam->fieldOfView = pose.fieldOfView;
    cam->nearClip = pose.nearClip;
    cam->farClip = pose.farClip;
    cam->frameMin = pose.frameMin;
    cam->frameMax = pose.frameMax;
  }
}

void CameraBlender::lateUpdate() {
  VirtualCamera* live = pickLive();
  // A destroyed camera's handle reads null, so with no successor the two pointers compare equal; a
  // blend still marked as running gives the loss away.
  if (live != live_.get() || (!live && blending_)) {
    // A change of live camera, or the live one went away (then nothing is left to aim at).
    live_ = live;
    blending_ = false;
    if (!live) return;
    // hadLive_ stays set when the live camera goes away, so one enabled after such a gap is
    // blended to, not cut to.
    if (hadLive_ && defaultBlendSeconds > 0) {
      blending_ = true;
      from_ = currentPose();
      elapsed_ = 0;
      duration_ = defaultBlendSeconds;
    }
    hadLive_ = true;
  } else if (blending_) {
    elapsed_ += Time::deltaTime();
  }
  if (!live) return;

  const Node& target = live->node();
  const Pose to{target.position(), target.rotation(), live->fieldOfView, live->nearClip,
                live->farClip,     live->frameMin,    live->frameMax};
  // The frame clock is float, so whole-frame durations land a hair off; a microsecond settles it.
  if (blending_ && elapsed_ >= duration_ - 1e-6) blending_ = false;
  if (!blending_) {
    apply(to);
    return;
  }
  // A quarter of the way, 0.5 s into a 2 s blend, gives 0.25 * 0.25 * 2.5 = 0.156.
  const float w = smoothstep(static_cast<float>(elapsed_ / duration_));
  // An empty frame stands for the whole design area, so mixing its zero corners with a real frame
  // would sweep through rectangles that neither view asked for.
  const bool frames = hasFrame(from_) && hasFrame(to);
  apply({glm::mix(from_.position, to.position, w), glm::slerp(from_.rotation, to.rotation, w),
         glm::mix(from_.fieldOfView, to.fieldOfView, w), glm::mix(from_.nearClip, to.nearClip, w),
         glm::mix(from_.farClip, to.farClip, w),
         frames ? glm::mix(from_.frameMin, to.frameMin, w) : to.frameMin,
         frames ? glm::mix(from_.frameMax, to.frameMax, w) : to.frameMax});
}

void CameraBlender::onEnable() { EnabledComponents<CameraBlender>::add(this); }
void CameraBlender::onDisable() { EnabledComponents<CameraBlender>::remove(this); }

}  // namespace eng
