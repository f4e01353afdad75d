#pragma once
// Keyframe clips of a node's local transform, as an Animator plays them. A clip has up to three
// tracks (local position, local Euler angles in degrees, local scale); an empty track leaves
// that part of the transform alone. Between keys the value moves linearly; before the first key
// and after the last it holds. Keys of a track are in ascending time. A clip lasts until its
// latest key.
//
// In content each record is a list of its members in the order declared here, e.g. a key is
// [0.5, [0, 1, 0]] and a clip ["open", false, [[0, [0,0,0]], [1, [0,2,0]]], [], []].

#include <string>
#include <tuple>
#include <vector>

#include "engine/math.h"
#include "engine/type_info.h"

namespace eng {

struct TransformKey {
  float time = 0;  ///< seconds from the clip's start
  Vec3 value{0};
  static constexpr auto kMembers =
      std::tuple{member("time", &TransformKey::time), member("value", &TransformKey::value)};
};

struct AnimationClip {
  std::string name;
  bool loop = false;
  std::vector<TransformKey> position;
  std::vector<TransformKey> rotation;  ///< Euler degrees, interpolated per angle
  std::vector<TransformKey> scale;
  static constexpr auto kMembers = std::tuple{
      member("name", &AnimationClip::name), member("loop", &AnimationClip::loop),
      member("position", &AnimationClip::position), member("rotation", &AnimationClip::rotation),
      member("scale", &AnimationClip::scale)};

  float length() const;
};

/// The track's value at `time` (the track must not be empty).
Vec3 sampleTrack(const std::vector<TransformKey>& track, float time);

}  // namespace eng
