#pragma once
// The engine's vector types and the few conversions every layer needs.
// World: left-handed, y up, +z forward. Euler angles are degrees, applied z, then x, then y.

#include <glm/ext/quaternion_float.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using IVec2 = glm::ivec2;
using IVec3 = glm::ivec3;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  ///< r, g, b, a in 0..1

/// Rotation from Euler angles in degrees (z first, then x, then y).
Quat quatFromEuler(Vec3 degrees);
/// Euler angles in degrees, each in [0, 360), that rebuild the rotation with `quatFromEuler`.
Vec3 eulerFromQuat(Quat q);

/// Angle in degrees brought into [0, 360).
float wrapDegrees(float degrees);

}  // namespace eng
