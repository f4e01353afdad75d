/*
 * Converts between world points and screen pixels for a camera placed by its node. Both directions
 * and the projection matrix build on the same two values, focalPixels() and principalPoint(), so a
 * point sent through the matrix and one converted directly land on the same pixel. The optional
 * screen fit enters through those two alone. While enabled, the camera is listed in
 * EnabledComponents<Camera>, where the engine looks for its main camera.
 */
#include "engine/camera.h"

#include <algorithm>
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
  return Engine::exists() ? Engine::current().screenSize() : Vec2(1080, 1920);
}

float Camera::aspect() const {
  const Vec2 s = screenSize();
  return s.y > 0 ? s.x / s.y : 1;
}

void Camera::onEnable() { EnabledComponents<Camera>::add(this); }
void Camera::onDisable() { EnabledComponents<Camera>::remove(this); }

void Camera::fitScreen(Vec2 designScreen, Rect designArea, Rect area) {
  if (designScreen.x <= 0 || designScreen.y <= 0 || designArea.size.x <= 0 ||
      designArea.size.y <= 0 || area.size.x <= 0 || area.size.y <= 0)
    return;
  fit_ = ScreenFit{designScreen, designArea, area};
}

// Reads fit_ unchecked, as fitScale() does, so callers test it first.
Rect Camera::fitFrame() const {
  const Vec2 size = frameMax - frameMin;
  return size.x > 0 && size.y > 0 ? Rect{frameMin, size} : fit_->designArea;
}

float Camera::fitScale() const {
  const Rect frame = fitFrame();
  return std::min(fit_->area.size.x / frame.size.x, fit_->area.size.y / frame.size.y);
}

float Camera::focalPixels() const {
  const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
  if (!fit_) return screenSize().y * 0.5f / t;
  return fitScale() * fit_->designScreen.y * 0.5f / t;
}

Vec2 Camera::principalPoint() const {
  if (!fit_) return screenSize() * 0.5f;
  // Subtracting the scaled offset of the frame's centre from the design screen's centre puts the
  // frame's centre on the area's. With an offset of (0, 100), a scale of 0.5 and an area centred
  // at (500, 800), the axis passes through (500, 750).
  return fit_->area.center() - fitScale() * (fitFrame().center() - fit_->designScreen * 0.5f);
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
  const Vec3 local = glm::inverse(node().rotation()) * (world - node().position());
  // Keeps the division finite in the camera's own plane; the returned z stays the real one,
  // negative behind the camera.
  const float z = local.z != 0 ? local.z : 1e-6f;
  const Vec2 p = principalPoint() + focalPixels() * Vec2(local.x / z, local.y / z);
  return {p, local.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
  const Vec2 xy = (Vec2(screen) - principalPoint()) / focalPixels() * screen.z;
  return node().position() + node().rotation() * Vec3(xy, screen.z);
}

Ray Camera::screenPointToRay(Vec2 screen) const {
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
  Mat4 m = glm::perspective(glm::radians(fieldOfView), aspect(), nearClip, farClip);
  // The focal length and the view axis's screen point in clip space; GL's view looks down -z.
  const Vec2 size = screenSize();
  const float f = focalPixels();
  const Vec2 p = principalPoint();
  // The glm matrix is kept for its depth terms; scale and offset are replaced. With p.x = 270 on a
  // width of 1080, m[2][0] is 0.5, which puts the axis at clip x -0.5, pixel 270.
  m[0][0] = 2 * f / size.x;
  m[1][1] = 2 * f / size.y;
  m[2][0] = 1 - 2 * p.x / size.x;
  m[2][1] = 1 - 2 * p.y / size.y;
  return m;
}

}  // namespace eng
