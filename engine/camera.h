#pragma once
// A perspective camera on its node: it looks along the node's +z with y up. Screen points are
// pixels with the origin at the bottom left; the screen size is the engine's.

#include "engine/component.h"
#include "engine/math.h"

namespace eng {

struct Ray {
  Vec3 origin;
  Vec3 direction;  ///< unit length
};

class Camera : public ComponentOf<Camera> {
 public:
  static const TypeInfo& Type();

  float fieldOfView = 60;  ///< vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  Color background{0.2f, 0.25f, 0.3f, 1};

  /// (x, y) in pixels, z = distance in front of the camera along its view direction.
  Vec3 worldToScreenPoint(Vec3 world) const;
  /// The world point under screen (x, y) at distance z in front of the camera.
  Vec3 screenToWorldPoint(Vec3 screen) const;
  /// From the near plane through the screen point.
  Ray screenPointToRay(Vec2 screen) const;

  Vec2 screenSize() const;
  float aspect() const;
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix() const;  ///< OpenGL clip space

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace eng
