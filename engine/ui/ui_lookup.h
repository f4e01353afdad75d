#pragma once
// Finding UI for tools that drive the game from outside as a finger would (the replay script's
// `press NAME` and named targets): the button on a node of a given name, the point a finger
// touches to press an element, and the drags that bring an element inside scroll views into
// view. A finger touches only what it can see: an element that is hidden, faded out, scaled to
// nothing, off the screen or under another touch target cannot be pressed, and an element
// scrolled out of its view is first dragged into it.

#include <optional>
#include <string>
#include <string_view>

#include "engine/math.h"

namespace eng {

class Button;
class Node;
class RectTransform;

/// A finger's drag across the screen: down at `from`, moved to `to`, lifted there.
struct FingerDrag {
  Vec2 from{0};
  Vec2 to{0};
};

/// The button on a node of that name that is active in the scene (of several, the one that
/// joined the scene first), or null.
Button* findButton(std::string_view nodeName);

/// How a touch target is named to a person: the button it lies in (a label names its button),
/// else its own node's name.
std::string controlName(const Node& target);

/// The centre of UI element `element`, where a finger presses it; nothing with the reason when
/// a finger cannot: it is inactive, faded out, scaled to nothing, its centre is off the screen,
/// or another touch target lies over its centre (a press there would go to that one).
std::optional<Vec2> touchPoint(const Node& element, std::string* why);

/// The centre of that button (touchPoint), or nothing with the reason (no such button, not on a
/// canvas, out of a finger's reach). It does not scroll: see dragIntoView.
std::optional<Vec2> buttonPressPoint(std::string_view nodeName, std::string* why);

/// The next drag a finger makes to bring `element` into the view of the scroll views it lies
/// in (wholly, when it fits), starting on a free part of the view so that it presses nothing
/// else. Nothing with `why` left empty when the element is in view already; nothing with the
/// reason when a drag cannot bring it (its scroll view does not scroll that way, or there is no
/// free place in the view to start a drag). A drag that no longer moves the content shows that
/// the element lies beyond the scroll view's range; the caller stops then. Messages name the
/// element `what` (its node's name when empty).
std::optional<FingerDrag> dragIntoView(const RectTransform& element, std::string* why,
                                       std::string_view what = {});

}  // namespace eng
