/*
 * Converts between world space and screen pixels for a perspective camera that looks along its
 * node's +z axis. worldToScreenPoint and screenToWorldPoint undo each other for nonzero depths,
 * using the same half-angle tangent and aspect. screenPointToRay builds on the second, and the two
 * matrices express the same view for GL.
 */
#include "engine/camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/enabled_components.h"
#include "engine/engine.h"
#include "engine/node.h"

namespace eng {

const TypeInfo& Camera::Type() {
  static const TypeInfo type = describe<Camera>("Camera")
                                   .field("fieldOfView", &Camera::fieldOfView)
                                   .field("nearClip", &Camera::nearClip)
                                   .field("farClip", &Camera::farClip)
                                   .field("background", &Camera::background);
  return type;
}

Vec2 Camera::screenSize() const {
  // Without an engine the portrait fallback gives an aspect of 0.5625.
  return Engine::exists() ? Engine::current().screenSize() : Vec2(1080, 1920);
}

float Camera::aspect() const {
  const Vec2 s = screenSize();
  return s.y > 0 ? s.x / s.y : 1;
}

void Camera::onEnable() { EnabledComponents<Camera>::add(this); }
void Camera::onDisable() { EnabledComponents<Camera>::remove(this); }

// Returns pixels from the bottom left, with depth in z; a negative z means the point is behind the
// camera. With a 90 degree field of view, local (0, 5, 10) gives ny 0.5, three quarters of the way
// up.
Vec3 Camera::worldToScreenPoint(Vec3 world) const {
  const Vec3 local = glm::inverse(node().rotation()) * (world - node().position());
  const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
  const Vec2 size = screenSize();
  // Avoids dividing by zero for a point level with the camera.
  const float z = local.z != 0 ? local.z : 1e-6f;
  const float nx = local.x / (z * t * aspect());
  const float ny = local.y / (z * t);
  return {(nx + 1) * 0.5f * size.x, (ny + 1) * 0.5f * size.y, local.z};
}

// screen.z is depth along the forward axis, not distance from the camera.
Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
  const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
  const Vec2 size = screenSize();
  const float nx = screen.x / size.x * 2 - 1;
  const float ny = screen.y / size.y * 2 - 1;
  const Vec3 local(nx * screen.z * t * aspect(), ny * screen.z * t, screen.z);
  return node().position() + node().rotation() * local;
}

Ray Camera::screenPointToRay(Vec2 screen) const {
  // The ray starts on the near plane; two depths on the same pixel give its direction.
  const Vec3 nearPoint = screenToWorldPoint({screen, nearClip});
  const Vec3 farPoint = screenToWorldPoint({screen, nearClip + 1});
  return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

Mat4 Camera::viewMatrix() const {
  // World to camera space with x right, y up, z forward; then flip z for GL's right-handed clip.
  const Mat4 camToWorld =
      glm::translate(Mat4(1), node().position()) * glm::mat4_cast(node().rotation());
  return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(camToWorld);
}

Mat4 Camera::projectionMatrix() const {
  return glm::perspective(glm::radians(fieldOfView), aspect(), nearClip, farClip);
}

}  // namespace eng
