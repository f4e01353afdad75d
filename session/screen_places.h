#pragma once
// Where the level's things are on the screen, as a finger finds them: the closet's and each
// storage's tap rectangle, the basket bar and its baskets, the HUD's controls. The state dump's
// "screen" section and the replay targets read them from here, so a script taps where the dump
// says things are.
//
// Rectangles are in screen pixels, origin bottom left, as replay points are. They read the layout
// of this frame (each UI look-up lays out its canvas first).

#include <optional>
#include <string>
#include <string_view>

#include "engine/math.h"
#include "engine/rect_transform.h"

class LevelRules;
class Storage;
namespace eng {
class FreeAreaFit;
class Node;
class ScrollRect;
}  // namespace eng

namespace screen_places {

/// The level controller on the main camera (the game's or the tutorial's), or null.
LevelRules* level();
eng::Vec2 screenSize();
bool onScreen(eng::Vec2 p);

/// Where a UI element lies and whether a finger sees it there.
struct Place {
  eng::Rect rect;
  /// Active, not faded out by a canvas group, not scaled to nothing.
  bool shown = false;
  /// Its centre lies on the screen.
  bool onScreen = false;
};
Place uiPlace(const eng::Node& element);

/// The screen rectangle a fitted panel's picture covers, as laid out now.
eng::Rect fittedRect(const eng::FreeAreaFit& fit);

/// The screen rectangle of the world rectangle lo..hi on the plane z = 0, through the main
/// camera; nothing when the camera is missing or the rectangle lies behind it.
std::optional<eng::Rect> planeRect(eng::Vec2 lo, eng::Vec2 hi);
std::optional<eng::Rect> closetRect(const LevelRules& level);
/// Storage `index`'s tap rectangle, or nothing (no such storage, no bounds).
std::optional<eng::Rect> storageTapRect(const LevelRules& level, int index);
Storage* storageAt(const LevelRules& level, int index);

/// The basket bar's scroll view (the one holding the level's basket cells), or null.
eng::ScrollRect* basketScroll(const LevelRules& level);
/// The bar's background: the scroll view's parent element, else the scroll view itself.
const eng::Node* basketBar(const LevelRules& level);
/// The basket in bar slot `index`, or null.
eng::Node* basketAt(const LevelRules& level, int index);
/// Where a finger taps basket `index`: the basket model's screen point.
std::optional<eng::Vec2> basketPoint(const LevelRules& level, int index);
/// Whether a screen point lies inside the bar's view (its scroll view's viewport).
bool insideBarView(const LevelRules& level, eng::Vec2 p);

/// The HUD control behind a name: "back", "undo", "next", "skip", "hint", "progressBar"; null
/// for an unknown name.
eng::Node* hudControl(const LevelRules& level, std::string_view name);

/// The menu's coin counter (the coin and the balance), drawn above the menu's panels; or null.
const eng::Node* coinCounter();

/// The band of controls along the top of the screen: the level's title, the menu's buttons there
/// (settings, levels, shop) and the coin counter; the union of those shown.
Place topBar(const LevelRules& level);

}  // namespace screen_places
