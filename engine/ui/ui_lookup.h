#pragma once
// Finding UI for tools that drive the game from outside (the replay script's `press NAME`):
// the button on a node of a given name, and the screen point a finger would touch to press it.

#include <optional>
#include <string>
#include <string_view>

#include "engine/math.h"

namespace eng {

class Button;

/// The button on a node of that name that is active in the scene (of several, the one that
/// joined the scene first), or null.
Button* findButton(std::string_view nodeName);
/// The screen centre of that button, or nothing with the reason (no such button, inactive...).
/// A button inside a scroll view is scrolled into view first, as a finger would before pressing
/// it (a level-grid cell far down the list).
std::optional<Vec2> buttonPressPoint(std::string_view nodeName, std::string* why);

}  // namespace eng
