#pragma once
// A virtual camera: a view the main camera can be moved to. Its node's world position and
// rotation are the pose, its lens fields the lens. It renders nothing itself; the CameraBlender
// on the main camera makes the highest-priority enabled virtual camera live and moves the real
// camera to it (camera_blender.h).
//
// Enabled virtual cameras (enabled, on a node active in the hierarchy, in a scene) are kept in
// the order they were last activated, so that a priority tie goes to the most recent one.

#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace eng {

class VirtualCamera : public ComponentOf<VirtualCamera> {
 public:
  static const TypeInfo& Type();

  int priority = 0;
  float fieldOfView = 60;  ///< vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  /// The part of the design screen its subject fills (Camera::frameMin); none: all of it.
  Vec2 frameMin{0};
  Vec2 frameMax{0};

  /// Every enabled virtual camera, least recently activated first.
  static const std::vector<Handle<VirtualCamera>>& enabledInActivationOrder();

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace eng
