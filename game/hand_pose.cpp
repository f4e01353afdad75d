#include "game/hand_pose.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/ext/quaternion_trigonometric.hpp>
#include <glm/geometric.hpp>
#include <limits>

namespace hand_pose {

namespace {

/// Full size first; smaller only where no full-sized pose keeps clear (a button between two).
constexpr float kScales[] = {1.0f, 0.8f, 0.65f, 0.55f};
/// Upright, then mirrored; then pointing right (the hand to the left), left, and down.
constexpr struct {
  float turn;
  bool mirrored;
} kTurns[] = {{0, false},  {0, true},  {-90, false}, {-90, true},
              {90, false}, {90, true}, {180, false}, {180, true}};
/// A tap's fingertip may move within its button, no nearer its edges than this share of its size.
constexpr float kAreaInset = 0.1f;
/// Pixels between a moved hand's picture, or the ring, and the control it keeps clear of.
constexpr float kPastEdge = 1;
/// The least the ring grows to, where the controls stand closer: its start.
constexpr float kLeastRing = 0.1f;

float overlapArea(const eng::Rect& a, const eng::Rect& b) {
  const float w = std::min(a.max().x, b.max().x) - std::max(a.min.x, b.min.x);
  const float h = std::min(a.max().y, b.max().y) - std::max(a.min.y, b.min.y);
  return w > 0 && h > 0 ? w * h : 0;
}

/// How much of `controls` and of the space beyond `screen` the pose covers over `path`.
float covered(const Picture& picture, const Pose& pose, const std::vector<eng::Vec2>& path,
              const std::vector<eng::Rect>& controls, const eng::Rect& screen) {
  float area = 0;
  for (eng::Vec2 p : path) {
    const eng::Rect r = pictureRect(picture, pose, p);
    for (const eng::Rect& c : controls)
      if (overlap(r, c)) area += overlapArea(r, c);
    area += r.size.x * r.size.y - overlapArea(r, screen);
  }
  return area;
}

/// The fingertip's offsets to try for `pose`, nearest the point first: none, then the places on
/// `area` that bring one of the picture's edges just past one of the controls' edges.
std::vector<eng::Vec2> offsets(const Picture& picture, Pose pose, eng::Vec2 point,
                               const std::optional<eng::Rect>& area,
                               const std::vector<eng::Rect>& controls) {
  std::vector<eng::Vec2> out{eng::Vec2(0)};
  if (!area) return out;
  pose.offset = eng::Vec2(0);
  const eng::Rect around = pictureRect(picture, pose, eng::Vec2(0));
  const eng::Vec2 lo = area->min + area->size * kAreaInset;
  const eng::Vec2 hi = area->max() - area->size * kAreaInset;
  std::vector<float> xs{point.x}, ys{point.y};
  for (const eng::Rect& c : controls) {
    xs.push_back(c.max().x - around.min.x + kPastEdge);
    xs.push_back(c.min.x - around.max().x - kPastEdge);
    ys.push_back(c.max().y - around.min.y + kPastEdge);
    ys.push_back(c.min.y - around.max().y - kPastEdge);
  }
  for (float x : xs)
    for (float y : ys)
      if (x >= lo.x && x <= hi.x && y >= lo.y && y <= hi.y) out.push_back(eng::Vec2(x, y) - point);
  std::stable_sort(out.begin() + 1, out.end(),
                   [](eng::Vec2 a, eng::Vec2 b) { return glm::length(a) < glm::length(b); });
  return out;
}

}  // namespace

eng::Rect pictureRect(const Picture& picture, const Pose& pose, eng::Vec2 point) {
  const float turn = glm::radians(pose.turn);
  const float c = std::cos(turn), s = std::sin(turn);
  const eng::Vec2 lo = -picture.pivot * picture.size;
  const eng::Vec2 hi = (eng::Vec2(1) - picture.pivot) * picture.size;
  const float inf = std::numeric_limits<float>::infinity();
  eng::Vec2 min{inf}, max{-inf};
  for (eng::Vec2 corner : {lo, hi, eng::Vec2(lo.x, hi.y), eng::Vec2(hi.x, lo.y)}) {
    if (pose.mirrored) corner.x = -corner.x;
    const eng::Vec2 turned{corner.x * c - corner.y * s, corner.x * s + corner.y * c};
    const eng::Vec2 at = point + pose.offset + turned * pose.scale;
    min = glm::min(min, at);
    max = glm::max(max, at);
  }
  return {min, max - min};
}

eng::Rect ringRect(const Picture& picture, const Pose& pose, eng::Vec2 point) {
  const float diameter = picture.ring * pose.scale * pose.ring;
  return {point + pose.offset - eng::Vec2(diameter * 0.5f), eng::Vec2(diameter)};
}

float ringFit(const Picture& picture, const Pose& pose, const std::vector<eng::Vec2>& path,
              const std::vector<eng::Rect>& controls) {
  const float full = picture.ring * pose.scale * 0.5f;
  if (full <= 0) return 1;
  float radius = full;
  for (eng::Vec2 p : path)
    for (const eng::Rect& c : controls) {
      const eng::Vec2 tip = p + pose.offset;
      // A control under the fingertip is covered by the hand's own point whatever the ring does.
      if (c.contains(tip)) continue;
      radius = std::min(radius, glm::length(glm::clamp(tip, c.min, c.max()) - tip) - kPastEdge);
    }
  return std::clamp(radius / full, kLeastRing, 1.0f);
}

eng::Quat rotation(const Pose& pose) {
  const eng::Quat turn = glm::angleAxis(glm::radians(pose.turn), eng::Vec3(0, 0, 1));
  const eng::Quat mirror =
      glm::angleAxis(glm::radians(pose.mirrored ? 180.0f : 0.0f), eng::Vec3(0, 1, 0));
  return turn * mirror;
}

bool overlap(const eng::Rect& a, const eng::Rect& b) {
  constexpr float kEdge = 0.5f;
  return std::min(a.max().x, b.max().x) > std::max(a.min.x, b.min.x) + kEdge &&
         std::min(a.max().y, b.max().y) > std::max(a.min.y, b.min.y) + kEdge;
}

bool clear(const Picture& picture, const Pose& pose, const std::vector<eng::Vec2>& path,
           const std::vector<eng::Rect>& controls, const eng::Rect& screen) {
  constexpr float kEdge = 0.5f;
  for (eng::Vec2 p : path) {
    const eng::Rect r = pictureRect(picture, pose, p);
    if (r.min.x < screen.min.x - kEdge || r.min.y < screen.min.y - kEdge ||
        r.max().x > screen.max().x + kEdge || r.max().y > screen.max().y + kEdge)
      return false;
    for (const eng::Rect& c : controls)
      if (overlap(r, c)) return false;
  }
  return true;
}

Pose choose(const Picture& picture, const std::vector<eng::Vec2>& path,
            const std::optional<eng::Rect>& area, const std::vector<eng::Rect>& controls,
            const eng::Rect& screen) {
  if (path.empty()) return {};
  const std::optional<eng::Rect> tapArea = path.size() == 1 ? area : std::nullopt;
  Pose least;
  float leastCovered = std::numeric_limits<float>::infinity();
  for (float scale : kScales)
    for (const auto& t : kTurns)
      for (eng::Vec2 offset :
           offsets(picture, {t.turn, t.mirrored, scale, {}}, path.front(), tapArea, controls)) {
        Pose pose{t.turn, t.mirrored, scale, offset};
        if (clear(picture, pose, path, controls, screen)) {
          pose.ring = ringFit(picture, pose, path, controls);
          return pose;
        }
        const float c = covered(picture, pose, path, controls, screen);
        if (c < leastCovered) leastCovered = c, least = pose;
      }
  least.ring = ringFit(picture, least, path, controls);
  return least;
}

}  // namespace hand_pose
