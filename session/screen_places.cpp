/*
 * Finds the level's and the menu's things on the screen and gives their rectangles or points in
 * pixels. UI elements are measured through their rect transform or canvas, while the closet,
 * storages and baskets are projected by the main camera. Lookups start from the level found on the
 * camera's node or from the global menu canvas, and a link that is not there yields null, nothing
 * or an empty place. Nothing is cached, so each answer holds for the moment of the call.
 */
#include "session/screen_places.h"

#include <algorithm>
#include <glm/common.hpp>
#include <limits>
#include <vector>

#include "closet/storage.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/free_area_fit.h"
#include "engine/ui/safe_area_fill.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "feedback/hud_children.h"
#include "game/level_rules.h"
#include "menus/coins_manager.h"
#include "menus/main_menu.h"
#include "values/global_values.h"

namespace screen_places {

LevelRules* level() {
  eng::Camera* cam = eng::Engine::current().mainCamera();
  return cam ? cam->node().getComponent<LevelRules>() : nullptr;
}

eng::Vec2 screenSize() { return eng::Engine::current().screenSize(); }

bool onScreen(eng::Vec2 p) {
  const eng::Vec2 size = screenSize();
  // The right and bottom limits are exclusive: on a screen 1080 wide, x = 1079.5 is on it and x =
  // 1080 is not.
  return p.x >= 0 && p.y >= 0 && p.x < size.x && p.y < size.y;
}

Place uiPlace(const eng::Node& element) {
  Place place;
  const eng::RectTransform* rt = element.getComponent<eng::RectTransform>();
  // Without a rect transform the place keeps its defaults.
  if (!rt) return place;
  place.rect = eng::screenRect(*rt);
  // Shown means active, not faded out fully by the canvas groups, and of some size. It says
  // nothing of position: `onScreen` is worked out separately and tests only the centre, so an
  // element half over the edge can still count as on screen.
  place.shown = element.activeInHierarchy() && eng::CanvasGroup::inherited(element).alpha > 0 &&
                place.rect.size.x > 0 && place.rect.size.y > 0;
  place.onScreen = onScreen(place.rect.center());
  return place;
}

eng::Rect fittedRect(const eng::FreeAreaFit& fit) {
  const eng::Canvas* canvas = eng::Canvas::rootOf(fit.node());
  // The empty rectangle has no size, which the screen dump's panel list reads as not shown.
  if (!canvas) return {};
  const eng::Mat4& toWorld = fit.node().localToWorld();
  const float inf = std::numeric_limits<float>::infinity();
  eng::Vec2 min{inf}, max{-inf};
  const eng::Vec2 lo = fit.contentMin, hi = fit.contentMin + fit.contentSize;
  // All four corners are transformed, because under a rotation any of them may become the
  // outermost. The box starts inverted at infinity, so the first corner sets both limits.
  for (eng::Vec2 corner : {lo, hi, eng::Vec2{lo.x, hi.y}, eng::Vec2{hi.x, lo.y}}) {
    const eng::Vec2 s = canvas->worldToScreen(eng::Vec3(toWorld * eng::Vec4(corner, 0, 1)));
    min = glm::min(min, s);
    max = glm::max(max, s);
  }
  return {min, max - min};
}

// Screen box around a rectangle of the world plane z = 0. `lo` and `hi` may be any two opposite
// corners, since the minimum and maximum sort them out.
std::optional<eng::Rect> planeRect(eng::Vec2 lo, eng::Vec2 hi) {
  eng::Camera* cam = eng::Engine::current().mainCamera();
  if (!cam) return std::nullopt;
  const float inf = std::numeric_limits<float>::infinity();
  eng::Vec2 min{inf}, max{-inf};
  for (eng::Vec2 corner : {lo, hi, eng::Vec2{lo.x, hi.y}, eng::Vec2{hi.x, lo.y}}) {
    const eng::Vec3 s = cam->worldToScreenPoint({corner, 0});
    // A corner level with or behind the camera has no usable screen point, so the whole rectangle
    // is given up rather than built from the rest.
    if (s.z <= 0) return std::nullopt;
    min = glm::min(min, eng::Vec2(s));
    max = glm::max(max, eng::Vec2(s));
  }
  return eng::Rect{min, max - min};
}

std::optional<eng::Rect> closetRect(const LevelRules& level) {
  return planeRect(level.closetMin, level.closetMax);
}

Storage* storageAt(const LevelRules& level, int index) {
  eng::Node* list = level.storages.get();
  // A negative index ends here as null and is not passed on to the node.
  eng::Node* n = list && index >= 0 ? list->child(index) : nullptr;
  return n ? n->getComponent<Storage>() : nullptr;
}

std::optional<eng::Rect> storageTapRect(const LevelRules& level, int index) {
  const Storage* s = storageAt(level, index);
  const eng::Node* bounds = s ? s->storageBounds.get() : nullptr;
  // The first two children of the bounds node are the corner markers, so fewer than two leave
  // nothing to measure.
  if (!bounds || bounds->childCount() < 2) return std::nullopt;
  // The tap test compares the point of the plane z = 0 under the finger with the x and y of
  // the two corner markers.
  return planeRect(eng::Vec2(bounds->child(0)->position()),
                   eng::Vec2(bounds->child(1)->position()));
}

eng::ScrollRect* basketScroll(const LevelRules& level) {
  // The search begins at the content panel itself and takes the nearest scroll view on the way up.
  for (eng::Node* n = level.contentPanel.get(); n; n = n->parent())
    if (auto* scroll = n->getComponent<eng::ScrollRect>()) return scroll;
  return nullptr;
}

const eng::Node* basketBar(const LevelRules& level) {
  const eng::ScrollRect* scroll = basketScroll(level);
  if (!scroll) return nullptr;
  const eng::Node* parent = scroll->node().parent();
  // The bar is the scroll view's parent if that is a UI element, otherwise the scroll view itself.
  return parent && parent->getComponent<eng::RectTransform>() ? parent : &scroll->node();
}

eng::Node* basketAt(const LevelRules& level, int index) {
  eng::Node* panel = level.contentPanel.get();
  eng::Node* cell = panel && index >= 0 ? panel->child(index) : nullptr;
  // The panel's children are cells; the basket is the first child of its cell, so an empty cell
  // has none.
  return cell ? cell->child(0) : nullptr;
}

std::optional<eng::Vec2> basketPoint(const LevelRules& level, int index) {
  const eng::Node* basket = basketAt(level, index);
  eng::Camera* cam = eng::Engine::current().mainCamera();
  if (!basket || !cam) return std::nullopt;
  // Layout has to run before the position is read, or a basket whose cell was just added or moved
  // would report its old place.
  eng::Canvas::layoutAll();
  const eng::Vec3 s = cam->worldToScreenPoint(basket->position());
  if (s.z <= 0) return std::nullopt;
  return eng::Vec2(s);
}

bool insideBarView(const LevelRules& level, eng::Vec2 p) {
  const eng::ScrollRect* scroll = basketScroll(level);
  const eng::RectTransform* view = scroll ? scroll->viewportRect() : nullptr;
  // Takes a screen point, such as `basketPoint` gives; without a scroll view or viewport it is
  // false.
  return view && eng::screenRect(*view).contains(p);
}

eng::Node* hudControl(const LevelRules& level, std::string_view name) {
  eng::Node* hud = level.gameplayUI.get();
  if (!hud) return nullptr;
  // Controls are found by their child index, so the `hud_child` constants must match the order of
  // the children under the gameplay UI. An unknown name gives null.
  if (name == "back") return hud->child(hud_child::kBackButton);
  if (name == "undo") return hud->child(hud_child::kUndoButton);
  if (name == "next") return hud->child(hud_child::kNextButton);
  if (name == "skip") return hud->child(hud_child::kSkipButton);
  if (name == "hint") return hud->child(hud_child::kHintButton);
  if (name == "progressBar") return hud->child(hud_child::kProgressBar);
  if (name == "hint") return hud->child(hud_child::kHintButton);
  return nullptr;
}

const eng::Node* coinCounter() {
  const eng::Node* canvas = GlobalValues::menuCanvas.get();
  const MainMenu* menu = canvas ? canvas->getComponent<MainMenu>() : nullptr;
  const CoinsManager* coins = menu ? menu->coinsManager.get() : nullptr;
  const eng::Node* icon = coins ? coins->coinsIcon.get() : nullptr;
  // The counter is the node that holds the coin icon, hence the parent.
  return icon ? icon->parent() : nullptr;
}

// The box around everything shown along the top. Parts are gathered first, shown or not, and then
// merged: parts spanning x 20 to 120 and 900 to 1040 give a band from 20 to 1040. A part gathered
// twice does no harm, as merging it again changes nothing.
Place topBar(const LevelRules& level) {
  std::vector<const eng::Node*> parts;
  if (const eng::Text* title = level.levelText.get()) parts.push_back(&title->node());
  const eng::Node* canvas = GlobalValues::menuCanvas.get();
  const MainMenu* menu = canvas ? canvas->getComponent<MainMenu>() : nullptr;
  if (const eng::Node* icons = menu ? menu->menuIcons.get() : nullptr)
    for (const auto& icon : icons->children()) parts.push_back(icon.get());
  if (const eng::Node* counter = coinCounter()) parts.push_back(counter);
  // The menu's own buttons along the top (the shop's), right on the canvas or in a holder that
  // keeps them inside the safe area.
  auto addButtons = [&parts](const eng::Node& holder) {
    for (const auto& child : holder.children())
      if (child->getComponent<eng::Button>()) parts.push_back(child.get());
  };
  if (canvas) {
    addButtons(*canvas);
    // Holders are searched one level down only; a button nested deeper is not counted.
    for (const auto& child : canvas->children())
      if (child->getComponent<eng::SafeAreaFill>()) addButtons(*child);
  }
  Place band;
  eng::Vec2 lo{std::numeric_limits<float>::infinity()}, hi{-lo};
  for (const eng::Node* part : parts) {
    const Place p = part ? uiPlace(*part) : Place{};
    // Hidden parts must not stretch the band.
    if (!p.shown) continue;
    band.shown = true;
    lo = glm::min(lo, p.rect.min);
    hi = glm::max(hi, p.rect.max());
  }
  // With no part shown, `lo` and `hi` are still infinite, so the rectangle keeps its default
  // instead.
  if (band.shown) band.rect = {lo, hi - lo};
  band.onScreen = band.shown && onScreen(band.rect.center());
  return band;
}

}  // namespace screen_places
