/*
 * Finds a clip's length and samples its tracks by linear interpolation.
 */
#include "engine/media/animation_clip.h"

#include <algorithm>

namespace eng {

float AnimationClip::length() const {
  float end = 0;
  // Keys ascend in time, so each track's last key is its latest; a clip without keys lasts 0.
  for (const auto* track : {&position, &rotation, &scale})
    if (!track->empty()) end = std::max(end, track->back().time);
  return end;
}

Vec3 sampleTrack(const std::vector<TransformKey>& track, float time) {
  if (time <= track.front().time) return track.front().value;
  if (time >= track.back().time) return track.back().value;
  // The returns above guarantee a key on both sides. With keys 0 at 1 s and 8 at 3 s, time 1.5
  // gives f = 0.25 and value 2.
  const auto next = std::upper_bound(track.begin(), track.end(), time,
                                     [](float t, const TransformKey& k) { return t < k.time; });
  const auto prev = next - 1;
  const float span = next->time - prev->time;
  const float f = span > 0 ? (time - prev->time) / span : 1;
  return prev->value + (next->value - prev->value) * f;
}

}  // namespace eng
