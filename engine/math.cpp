#include "engine/math.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/quaternion_trigonometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

Quat quatFromEuler(Vec3 degrees) {
  const Vec3 r = glm::radians(degrees);
  const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  return qy * qx * qz;
}

Vec3 eulerFromQuat(Quat q) {
  // The rotation matrix is Ry * Rx * Rz; glm stores it column-major, so m[col][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float m12 = m[2][1], m02 = m[2][0], m22 = m[2][2], m10 = m[0][1], m11 = m[1][1];
  const float sx = std::clamp(-m12, -1.0f, 1.0f);
  float x = std::asin(sx), y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m02, m22);
    z = std::atan2(m10, m11);
  } else {  // looking straight up or down: y and z turn about the same axis, put it all in y
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

float wrapDegrees(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;  // fmod of a tiny negative number can round up to 360
  // Angles a hair under 360 read as 0, so a rotation built from 0 reads back as 0.
  if (d > 359.9995f) d = 0;
  return d;
}

}  // namespace eng
