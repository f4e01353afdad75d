#pragma once
// How the hint's hand lies around the point it shows: upright or turned a quarter or a half,
// mirrored or not, full size or smaller, its fingertip on the point or moved within the target,
// so that its picture covers no control but the one it points at. The first pose of that order
// that stays on the screen clear of every other control is taken; where none does, the one that
// covers least. The ripple's ring round the fingertip then grows only as far as it stays clear of
// the other controls (a button between two close ones).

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
  float ring = 0;  ///< the ripple's diameter fully grown, at scale 1, in screen pixels
};

struct Pose {
  float turn = 0;         ///< degrees, counter-clockwise on the screen
  bool mirrored = false;  ///< left for right, before the turn
  float scale = 1;
  eng::Vec2 offset{0};  ///< from the point shown to the fingertip
  float ring = 1;       ///< how far the ripple grows, a share of its full size
};

/// The screen rectangle the picture covers in `pose` with its fingertip at `point`.
eng::Rect pictureRect(const Picture& picture, const Pose& pose, eng::Vec2 point);

/// The square round the ripple's ring grown as far as `pose` lets it, the fingertip at `point`.
eng::Rect ringRect(const Picture& picture, const Pose& pose, eng::Vec2 point);

/// How far the ripple may grow round the fingertip of `pose` over `path` (a share of its full
/// size, at most 1) and stay clear of `controls`.
float ringFit(const Picture& picture, const Pose& pose, const std::vector<eng::Vec2>& path,
              const std::vector<eng::Rect>& controls);

/// The hand's rotation for `pose`: the mirror (half a turn about the upright axis), then the turn.
eng::Quat rotation(const Pose& pose);

/// Whether two rectangles share more than an edge (half a pixel).
bool overlap(const eng::Rect& a, const eng::Rect& b);

/// The pose for a hand that shows `path` (one point for a tap, the swipe's points in turn),
/// keeping clear of `controls` and on `screen`, its ring grown as far as it keeps clear. `area`,
/// when given, is where the fingertip of a tap may move to (the button it presses).
Pose choose(const Picture& picture, const std::vector<eng::Vec2>& path,
            const std::optional<eng::Rect>& area, const std::vector<eng::Rect>& controls,
            const eng::Rect& screen);

/// Whether `pose` over `path` covers none of `controls` and stays on `screen`.
bool clear(const Picture& picture, const Pose& pose, const std::vector<eng::Vec2>& path,
           const std::vector<eng::Rect>& controls, const eng::Rect& screen);

}  // namespace hand_pose
