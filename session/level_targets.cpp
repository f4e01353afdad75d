// The level's named targets, as a finger reaches them: a storage, the closet or a cell only
// where no control lies over it, a basket once the bar has been dragged to show it, a HUD
// button only while it is on show and on the screen.

#include <charconv>
#include <glm/common.hpp>
#include <string>
#include <vector>

#include "closet/grid_cell.h"
#include "closet/storage.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/physics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_lookup.h"
#include "engine/ui/ui_raycast.h"
#include "game/level_rules.h"
#include "session/level_replay.h"
#include "session/replay_targets.h"
#include "session/screen_places.h"

namespace {

using Point = std::optional<eng::Vec2>;
using screen_places::level;

bool index(std::string_view text, int& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= 0;
}

std::string at(eng::Vec2 p) {
  return std::to_string(std::lround(p.x)) + "," + std::to_string(std::lround(p.y));
}

/// A point of the 3D scene a finger taps: on the screen, with no control over it. The canvases
/// must be laid out for this frame (each resolver does it once).
Point uncovered(eng::Vec3 world, std::string* why) {
  eng::Camera* cam = eng::Engine::current().mainCamera();
  if (!cam) return *why = "the scene has no main camera", std::nullopt;
  const eng::Vec3 s = cam->worldToScreenPoint(world);
  if (s.z <= 0) return *why = "it is behind the camera", std::nullopt;
  const eng::Vec2 p{s};
  if (!screen_places::onScreen(p)) return *why = "it is off the screen, at " + at(p), std::nullopt;
  if (const eng::Node* control = eng::raycastUi(p))
    return *why = "\"" + eng::controlName(*control) + "\" lies over it at " + at(p), std::nullopt;
  return p;
}

/// Where a finger touches a unit cell so that the game's ray meets that cell: its top face first
/// (the storage cameras look down on the grid), else another point of it that shows, as a player
/// aims past a cell in front of it; nothing when no point of it shows.
Point visiblePoint(const LevelRules& gm, const eng::Node& unit, std::string* why) {
  const auto* box = unit.getComponent<eng::BoxCollider>();
  const eng::Camera* cam = eng::Engine::current().mainCamera();
  // Only a free cell that takes rays is looked for; one filled (before the level or by an
  // item), or waiting for the cell below, is aimed at as it is: the ray meets what stands there.
  if (!box || !cam || !box->isActiveAndEnabled() || unit.tag != cell_tag::kFree)
    return uncovered(cellAimPoint(unit), why);
  std::vector<eng::Vec3> aims{cellAimPoint(unit)};
  // Across the box, the middle first; fractions of its half size.
  for (float y : {0.0f, 0.6f, -0.6f})
    for (float x : {0.0f, -0.6f, 0.6f})
      for (float z : {0.0f, -0.6f, 0.6f})
        aims.push_back(unit.transformPoint(box->center + eng::Vec3(x, y, z) * box->size * 0.5f));
  std::string first;
  const eng::Node* blocker = nullptr;
  for (const eng::Vec3& aim : aims) {
    std::string reason;
    const Point p = uncovered(aim, &reason);
    if (!p) {
      if (first.empty()) first = reason;
      continue;
    }
    eng::RaycastHit hit;
    // As the game casts it: at most 100 units, against the level's cell layers.
    if (eng::Physics::raycast(cam->screenPointToRay(*p), hit, 100, gm.layerMask) &&
        hit.node.get() == &unit)
      return p;
    if (!blocker && hit.node) blocker = hit.node.get();
  }
  if (!first.empty()) return *why = first, std::nullopt;
  const auto address = blocker ? cellAddress(*blocker) : std::nullopt;
  *why = "it is hidden behind " +
         (address ? "cell " + std::to_string(address->x) + "," + std::to_string(address->y) + "," +
                        std::to_string(address->z)
                  : std::string(blocker ? "\"" + blocker->name + "\"" : "nothing it can hit"));
  return std::nullopt;
}

Point closet(std::string_view args, std::string* why) {
  eng::Canvas::layoutAll();
  LevelRules* gm = level();
  if (!gm || !args.empty())
    return *why = gm ? "takes no arguments" : "no level is being played", std::nullopt;
  return uncovered({(gm->closetMin + gm->closetMax) * 0.5f, 0}, why);
}

/// Storage `I`: the middle of its tap rectangle, or where the middle is covered another point of
/// it that shows, as a player taps the part of a drawer left in sight. A point inside a storage
/// before it in the closet's order would go to that one, so it is not taken.
Point storage(std::string_view args, std::string* why) {
  eng::Canvas::layoutAll();
  LevelRules* gm = level();
  int i = 0;
  if (!gm) return *why = "no level is being played", std::nullopt;
  Storage* s = index(args, i) ? screen_places::storageAt(*gm, i) : nullptr;
  const eng::Node* bounds = s ? s->storageBounds.get() : nullptr;
  if (!bounds || bounds->childCount() < 2)
    return *why = "no storage " + std::string(args), std::nullopt;
  const eng::Vec3 lo = bounds->child(0)->position(), hi = bounds->child(1)->position();
  auto earlierHolds = [&](eng::Vec2 p) {
    for (int j = 0; j < i; ++j)
      if (const auto r = screen_places::storageTapRect(*gm, j); r && r->contains(p)) return true;
    return false;
  };
  std::string first;
  for (float fy : {0.5f, 0.25f, 0.75f, 0.1f, 0.9f})
    for (float fx : {0.5f, 0.25f, 0.75f, 0.1f, 0.9f}) {
      std::string reason;
      const eng::Vec2 at2 = glm::mix(eng::Vec2(lo), eng::Vec2(hi), eng::Vec2(fx, fy));
      const Point p = uncovered({at2, (lo.z + hi.z) * 0.5f}, &reason);
      if (p && !earlierHolds(*p)) return p;
      if (first.empty()) first = p ? "a storage before it takes the tap there" : reason;
    }
  return *why = first, std::nullopt;
}

Point cell(std::string_view args, std::string* why) {
  eng::Canvas::layoutAll();
  // I:C,L,R
  LevelRules* gm = level();
  const size_t colon = args.find(':');
  int i = 0, c = 0, l = 0, r = 0;
  Storage* s = gm && colon != std::string_view::npos && index(args.substr(0, colon), i)
                   ? screen_places::storageAt(*gm, i)
                   : nullptr;
  std::string_view rest =
      colon == std::string_view::npos ? std::string_view{} : args.substr(colon + 1);
  const size_t a = rest.find(','), b = rest.rfind(',');
  const bool parsed = a != std::string_view::npos && b != a && index(rest.substr(0, a), c) &&
                      index(rest.substr(a + 1, b - a - 1), l) && index(rest.substr(b + 1), r);
  eng::Node* grid = s ? s->gridRoot() : nullptr;
  eng::Node* unit = parsed && grid ? cellAt(*grid, {c, l, r}) : nullptr;
  if (!unit)
    return *why = "no unit cell " + std::string(args) + " (is the storage's grid built?)",
           std::nullopt;
  return visiblePoint(*gm, *unit, why);
}

/// Basket `I` once it is in the bar's view: the point on its model where a finger taps it.
Point basket(std::string_view args, std::string* why) {
  LevelRules* gm = level();
  int i = 0;
  const eng::Node* model = gm && index(args, i) ? screen_places::basketAt(*gm, i) : nullptr;
  const Point p = model ? screen_places::basketPoint(*gm, i) : std::nullopt;
  if (!p) return *why = "no basket in bar cell " + std::string(args), std::nullopt;
  const std::string name = "basket " + std::string(args);
  if (!screen_places::insideBarView(*gm, *p) || !screen_places::onScreen(*p))
    return *why = name + " is outside the bar's view, at " + at(*p), std::nullopt;
  // Under the finger: the bar (the basket's cell lies in it), not a control over it. A basket
  // whose collider is off is still there to be tapped; it takes nothing.
  const eng::Node* top = eng::raycastUi(*p);
  if (top && !model->isDescendantOf(top))
    return *why = "\"" + eng::controlName(*top) + "\" lies over " + name + " at " + at(*p),
           std::nullopt;
  return p;
}

replay::Targets::Reveal basketCell(std::string_view args) {
  LevelRules* gm = level();
  int i = 0;
  eng::Node* model = gm && index(args, i) ? screen_places::basketAt(*gm, i) : nullptr;
  const eng::Node* slot = model ? model->parent() : nullptr;
  const auto* rect = slot ? slot->getComponent<eng::RectTransform>() : nullptr;
  return {rect, "basket " + std::string(args)};
}

Point hud(std::string_view args, std::string* why) {
  LevelRules* gm = level();
  const eng::Node* button =
      gm && args != "progressBar" ? screen_places::hudControl(*gm, args) : nullptr;
  if (!button)
    return *why = "no HUD button \"" + std::string(args) + "\" (back, undo, next, skip, hint)",
           std::nullopt;
  return eng::touchPoint(*button, why);
}

}  // namespace

void registerLevelTargets() {
  using replay::Targets;
  Targets::add("closet", closet);
  Targets::add("storage", storage);
  Targets::add("cell", cell);
  Targets::add("basket", basket);
  Targets::addRevealer("basket", basketCell);
  Targets::add("hud", hud);
}
