#pragma once
// How the hint's hand lies around the point it shows: upright or turned a quarter or a half,
// mirrored or not, full size or smaller, its fingertip on the point or moved within the target,
// so that its picture covers no control but the one it points at. The first pose of that order
// that stays on the screen clear of every other control is taken; where none does, the one that
// covers least.

#include <optional>
#include <vector>

#include "engine/math.h"
#include "engine/rect_transform.h"

namespace hand_pose {

/// The hand's picture upright at scale 1, in screen pixels, and the point of it that is the
/// fingertip (its pivot, 0 to 1 from the bottom left).
struct Picture {
  eng::Vec2 size{0};
  eng::Vec2 pivot{0};
};

struct Pose {
  float turn = 0;         ///< degrees, counter-clockwise on the screen
  bool mirrored = false;  ///< left for right, before the turn
  float scale = 1;
  eng::Vec2 offset{0};  ///< from the point shown to the fingertip
};

/// The screen rectangle the picture covers in `pose` with its fingertip at `point`.
eng::Rect pictureRect(const Picture& picture, const Pose& pose, eng::Vec2 point);

/// The hand's rotation for `pose`: the mirror (half a turn about the upright axis), then the turn.
eng::Quat rotation(const Pose& pose);

/// Whether two rectangles share more than an edge (half a pixel).
bool overlap(const eng::Rect& a, const eng::Rect& b);

/// The pose for a hand that shows `path` (one point for a tap, the swipe's points in turn),
/// keeping clear of `controls` and on `screen`. `area`, when given, is where the fingertip of a
/// tap may move to (the button it presses).
Pose choose(const Picture& picture, const std::vector<eng::Vec2>& path,
            const std::optional<eng::Rect>& area, const std::vector<eng::Rect>& controls,
            const eng::Rect& screen);

/// Whether `pose` over `path` covers none of `controls` and stays on `screen`.
bool clear(const Picture& picture, const Pose& pose, const std::vector<eng::Vec2>& path,
           const std::vector<eng::Rect>& controls, const eng::Rect& screen);

}  // namespace hand_pose
