#pragma once
// The screen's safe area: how far in from each edge the phone may cover the screen (a notch or
// camera hole, the status bar, rounded corners, the home indicator), in screen pixels. The front
// end reports it once a frame with the screen's size: the window from --safe-area, the page from
// the browser's env(safe-area-inset-*). UI that must be seen or touched stays inside it; the
// free area the cameras frame is computed from it.

#include "engine/math.h"
#include "engine/rect_transform.h"

namespace eng {

struct SafeArea {
  float top = 0;
  float right = 0;
  float bottom = 0;
  float left = 0;

  /// The rectangle inside the insets on a screen of `screen` pixels (origin bottom left, y up).
  /// Insets wider than the screen leave an empty rectangle where they meet, never a negative one.
  Rect rectIn(Vec2 screen) const;
  /// The same insets in another unit: points times `pixelsPerPoint` (x across, y up and down).
  SafeArea scaled(Vec2 pixelsPerPoint) const;

  bool operator==(const SafeArea&) const = default;
};

}  // namespace eng
