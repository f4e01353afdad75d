#pragma once
// Which UI element a finger touches. Touch targets are graphics with `raycastTarget` and
// buttons, active and enabled, under an active root canvas, with no canvas group above them
// that lets touches through, and inside the viewport of every scroll view they belong to.
// Order, topmost first: overlay canvases above camera canvases, then higher `sortOrder`, then the
// canvas that joined the scene later; inside a canvas, children above their parent and later
// siblings above earlier ones (the drawing order, reversed).
//
// These read the node transforms of the current layout (Canvas::layoutAll, which the event
// system runs at the start of UI events).

#include <vector>

#include "engine/math.h"

namespace eng {

class Node;

/// Every touch target under the screen point, topmost first.
std::vector<Node*> raycastUiAll(Vec2 screen);
/// The topmost touch target under the screen point, or null.
Node* raycastUi(Vec2 screen);

}  // namespace eng
