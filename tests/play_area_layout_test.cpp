// Every closet at every phone shape, in the real game scene with its HUD, basket bar and menu:
// the HUD's controls, shown all at once where they come to rest (back, undo, skip, next, the
// progress bar, the top bar), the basket bar and the banner keep out of the free area, and the
// closet view and every storage's view fit in it, and a toast lies in it too:
//   closet view   the closet's and every storage's tap rectangle lie in the free area;
//   storage view  the storage's grid lies whole in it and fills at least half its width or
//                 height, and the aim point of every cell lies in it;
// so no control covers a tap rectangle or a cell. At 1080 x 1920, a finger's sizes too: every
// tap rectangle at least 44 x 44 dp, every two neighbouring cells' aim points at least 44 dp
// apart (1 dp = 1080 / 412 px). The HUD's own controls lie inside the safe area. One boot a
// shape; every closet is loaded into it in turn, closet 0 in the tutorial's scene.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <iostream>
#include <string>
#include <vector>

#include "closet/grid_cell.h"
#include "closet/storage.h"
#include "engine/ad_service.h"
#include "engine/camera.h"
#include "engine/media/primitive_mesh.h"
#include "engine/node.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "feedback/animations.h"
#include "feedback/camera_blend_controller.h"
#include "feedback/play_area_fit.h"
#include "feedback/toast.h"
#include "game/level_rules.h"
#include "menus/main_menu.h"
#include "session/screen_places.h"
#include "tests/session_fixture.h"
#include "values/global_values.h"
#include "values/scene_index.h"

namespace {

constexpr int kLastCloset = 74;
constexpr float kFingerDp = 44;
const eng::Vec2 kPhone{1080, 1920};
constexpr float kDp = 1080.0f / 412;  ///< pixels per dp on the 1080 x 1920 phone
constexpr float kSlack = 0.5f;        ///< pixels: rounding of the content's marker points

struct Shape {
  const char* name;
  eng::Vec2 screen;
  eng::SafeArea insets;
  /// The least share of the free area the closed closet covers (its box on the screen), beside
  /// or below the home icons.
  float closedFill;
};

std::string text(const eng::Rect& r) {
  return "(" + std::to_string(r.min.x) + ", " + std::to_string(r.min.y) + ") to (" +
         std::to_string(r.max().x) + ", " + std::to_string(r.max().y) + ")";
}

bool inside(const eng::Rect& r, const eng::Rect& area) {
  return r.min.x >= area.min.x - kSlack && r.min.y >= area.min.y - kSlack &&
         r.max().x <= area.max().x + kSlack && r.max().y <= area.max().y + kSlack;
}

bool inside(eng::Vec2 p, const eng::Rect& area) { return inside(eng::Rect{p, {0, 0}}, area); }

/// Whether two rectangles share more than an edge.
bool overlap(const eng::Rect& a, const eng::Rect& b) {
  return std::min(a.max().x, b.max().x) > std::max(a.min.x, b.min.x) + kSlack &&
         std::min(a.max().y, b.max().y) > std::max(a.min.y, b.min.y) + kSlack;
}

class PlayAreaLayout : public SessionTest, public ::testing::WithParamInterface<Shape> {
 protected:
  LevelRules& level() { return *screen_places::level(); }
  eng::Camera& camera() { return *level().mainCamera; }
  eng::Vec2 screen(eng::Vec3 world) { return eng::Vec2(camera().worldToScreenPoint(world)); }

  /// Loads closet `number`: closet 0 in the tutorial's scene, any other in the game scene.
  void load(int number) {
    GlobalValues::setCurrentCloset(number);
    engine().loadScene(number == 0 ? kTutorialScene : kGameScene);
    frames(2);
  }
  /// Cuts the main camera to the virtual camera on `vCam`.
  void cutTo(eng::Node& vCam) {
    level().mainCamera->node().getComponent<CameraBlendController>()->SwitchToCamera(&vCam, 0);
    frames(1);
  }

  struct Control {
    std::string what;
    eng::Rect rect;
    bool hud;                 ///< the game scene's own, placed inside the safe area
    bool wallToWall = false;  ///< a band from side to side: only its height keeps to the area
  };
  /// Every control the HUD shows during a level, in the place it slides to, with the menu's top
  /// bar, the basket bar and the banner.
  std::vector<Control> controls() {
    auto& anim = *level().mainCamera->node().getComponent<Animations>();
    anim.showBackBtn(nullptr);
    anim.showUndoBtn(nullptr);
    anim.ShowProgressBar(screen_places::hudControl(level(), "progressBar"));
    anim.ShowSkipBtn();
    anim.ShowNextBtn();
    frames(120);  // the progress bar comes 1.2 s after it is asked for
    std::vector<Control> found;
    for (const char* name : {"back", "undo", "next", "skip", "progressBar"}) {
      const screen_places::Place at =
          screen_places::uiPlace(*screen_places::hudControl(level(), name));
      EXPECT_TRUE(at.shown && at.onScreen) << name << " is shown on the screen";
      found.push_back({name, at.rect, true});
    }
    // And any other button of the HUD, as it shows once the closet is open.
    for (const auto& child : level().gameplayUI->children()) {
      if (!child->getComponent<eng::Button>()) continue;
      child->setActive(true);
      found.push_back({child->name, screen_places::uiPlace(*child).rect, true});
    }
    found.push_back(
        {"the level's title", screen_places::uiPlace(level().levelText->node()).rect, true});
    found.push_back({"the basket bar",
                     screen_places::uiPlace(*screen_places::basketBar(level())).rect, true, true});
    const screen_places::Place top = screen_places::topBar(level());
    EXPECT_TRUE(top.shown);
    found.push_back({"the top bar", top.rect, false});
    found.push_back({"the banner",
                     eng::bannerRect(engine().screenSize(), eng::BannerPosition::Bottom,
                                     eng::BannerSize::Adaptive),
                     false});
    return found;
  }
};

/// The corners of a storage's grid of cells, in the world.
std::vector<eng::Vec3> gridCorners(const eng::Node& storageNode) {
  const Storage& s = *storageNode.getComponent<Storage>();
  const eng::Vec3 g = s.gridCells;
  const float k = s.offset;
  std::vector<eng::Vec3> corners;
  for (float x : {-g.x * k / 2, g.x * k / 2})
    for (float y : {-k / 2, (g.y - 0.5f) * k})
      for (float z : {-g.z * k / 2, g.z * k / 2})
        corners.push_back(storageNode.transformPoint({x, y, z}));
  return corners;
}

TEST_P(PlayAreaLayout, NoControlCoversTheClosetOrAStorageAndEveryViewFillsTheFreeArea) {
  const Shape& shape = GetParam();
  ASSERT_NO_FATAL_FAILURE(bootSession(1, "always"));
  engine().setScreenSize(shape.screen);
  engine().setSafeArea(shape.insets);
  load(1);
  const PlayAreaFit& fit = *level().mainCamera->node().getComponent<PlayAreaFit>();
  const eng::Rect free = fit.freeArea();
  ASSERT_GT(free.size.y, 0.3f * shape.screen.y) << "the free area " << text(free);
  if (shape.screen == kPhone && shape.insets == eng::SafeArea{}) {
    EXPECT_TRUE(inside(free, fit.designArea()) && inside(fit.designArea(), free))
        << "the cameras are made for this screen's free area " << text(free);
  }
  const std::vector<Control> hud = controls();
  for (const Control& c : hud) {
    EXPECT_FALSE(overlap(c.rect, free))
        << c.what << " at " << text(c.rect) << " reaches into the free area " << text(free);
    if (c.hud) {
      eng::Rect area = engine().safeRect();
      if (c.wallToWall) area.min.x = 0, area.size.x = shape.screen.x;
      EXPECT_TRUE(inside(c.rect, area))
          << c.what << " at " << text(c.rect) << " is not in the safe area";
    }
  }

  // A toast ("Ad not Available !") rests over the play area, clear of the bar and every control.
  const eng::Node* toast = Toast::instance ? &Toast::instance->node() : nullptr;
  ASSERT_TRUE(toast);
  const eng::Rect message = screen_places::uiPlace(*toast).rect;
  EXPECT_TRUE(inside(message, free)) << "the toast at " << text(message);
  for (const Control& c : hud) {
    EXPECT_FALSE(overlap(c.rect, message))
        << c.what << " at " << text(c.rect) << " lies under the toast at " << text(message);
  }

  const bool phone = shape.screen == kPhone;
  float smallestTap = 1e9f, smallestSpacing = 1e9f, smallestFill = 1e9f;
  for (int number = 0; number <= kLastCloset; ++number) {
    SCOPED_TRACE("closet " + std::to_string(number));
    load(number);
    ASSERT_TRUE(level().closet);
    ASSERT_EQ(level().closet->name, "Closet " + std::to_string(number));
    cutTo(*level().closetCam);
    const auto closet = screen_places::closetRect(level());
    ASSERT_TRUE(closet);
    EXPECT_TRUE(inside(*closet, free)) << "the closet at " << text(*closet);
    eng::Node& storages = *level().storages;
    for (int i = 0; i < storages.childCount(); ++i) {
      const auto tap = screen_places::storageTapRect(level(), i);
      ASSERT_TRUE(tap);
      EXPECT_TRUE(inside(*tap, free)) << "storage " << i << "'s tap rectangle at " << text(*tap);
      smallestTap = std::min({smallestTap, tap->size.x, tap->size.y});
      if (phone) {
        EXPECT_GE(std::min(tap->size.x, tap->size.y), kFingerDp * kDp)
            << "storage " << i << "'s tap rectangle, " << tap->size.x / kDp << " x "
            << tap->size.y / kDp << " dp";
      }
    }

    // Every storage out in its focused pose at once, then each seen from its own camera.
    for (const auto& n : storages.children()) n->getComponent<Storage>()->moveOutAnimation();
    frames(80);
    for (int i = 0; i < storages.childCount(); ++i) {
      SCOPED_TRACE("storage " + std::to_string(i));
      eng::Node& n = *storages.child(i);
      const Storage& s = *n.getComponent<Storage>();
      cutTo(*s.storageCam);
      eng::Vec2 lo{1e9f}, hi{-1e9f};
      for (const eng::Vec3& c : gridCorners(n)) {
        lo = glm::min(lo, screen(c));
        hi = glm::max(hi, screen(c));
      }
      const eng::Rect grid{lo, hi - lo};
      EXPECT_TRUE(inside(grid, free)) << "the grid at " << text(grid);
      const float fill = std::max(grid.size.x / free.size.x, grid.size.y / free.size.y);
      EXPECT_GE(fill, 0.5f) << "the grid at " << text(grid);
      smallestFill = std::min(smallestFill, fill);

      const eng::Node& root = *s.gridRoot();
      const eng::IVec3 size = eng::IVec3(s.gridCells);
      const auto aim = [&](eng::IVec3 a) { return screen(cellAimPoint(*cellAt(root, a))); };
      for (int l = 0; l < size.y; ++l)
        for (int r = 0; r < size.z; ++r)
          for (int c = 0; c < size.x; ++c) {
            const eng::IVec3 a{c, l, r};
            EXPECT_TRUE(inside(aim(a), free)) << "cell " << c << "," << l << "," << r;
            for (eng::IVec3 step :
                 {eng::IVec3(1, 0, 0), eng::IVec3(0, 1, 0), eng::IVec3(0, 0, 1)}) {
              const eng::IVec3 b = a + step;
              if (b.x >= size.x || b.y >= size.y || b.z >= size.z) continue;
              const float apart = glm::distance(aim(a), aim(b));
              smallestSpacing = std::min(smallestSpacing, apart);
              if (phone) {
                EXPECT_GE(apart, kFingerDp * kDp) << "cells " << c << "," << l << "," << r
                                                  << " and the next, " << apart / kDp << " dp";
              }
            }
          }
    }
  }
  // In dp of a screen as wide as this one read as a 412-dp-wide phone.
  const float dp = shape.screen.x / 412;
  std::cout << shape.name << ": smallest tap rectangle side " << smallestTap << " px ("
            << smallestTap / dp << " dp), neighbouring cells at least " << smallestSpacing
            << " px (" << smallestSpacing / dp << " dp) apart, storage views fill at least "
            << smallestFill << " of the free area's width or height\n";
}

/// Where the closed closet shows: the box round its doors and cabinet (every primitive under
/// them, by its size), through the main camera.
eng::Rect closedClosetOnScreen(const eng::Node& closet, const eng::Camera& camera) {
  eng::Vec2 lo{1e9f}, hi{-1e9f};
  const auto add = [&](const eng::Node& n, const auto& self) -> void {
    if (const auto* mesh = n.getComponent<eng::PrimitiveMesh>())
      for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
          for (float z : {-0.5f, 0.5f}) {
            const eng::Vec3 at = n.transformPoint(mesh->size * eng::Vec3(x, y, z));
            lo = glm::min(lo, eng::Vec2(camera.worldToScreenPoint(at)));
            hi = glm::max(hi, eng::Vec2(camera.worldToScreenPoint(at)));
          }
    for (const auto& child : n.children())
      if (child->activeSelf()) self(*child, self);
  };
  for (const auto& part : closet.children())
    if (part->name == "Doors" || part->name == "Body") add(*part, add);
  return {lo, hi - lo};
}

// The closed closet, as each level starts: with the home icons slid in beside it (the game
// scene) it lies in the free area clear of every icon and its caption, and fills a fair share
// of the free area (beside the icons' column on 9:16 and 3:4, across the width below it on a
// taller phone); in the tutorial, with no icons, it lies in the free area.
TEST_P(PlayAreaLayout, TheClosedClosetFillsTheRoomTheHomeIconsLeave) {
  const Shape& shape = GetParam();
  ASSERT_NO_FATAL_FAILURE(bootSession(1, "always"));
  engine().setScreenSize(shape.screen);
  engine().setSafeArea(shape.insets);
  float smallestFill = 1e9f;
  for (int number = 0; number <= kLastCloset; ++number) {
    SCOPED_TRACE("closet " + std::to_string(number));
    load(number);
    frames(60);  // the home icons slide in
    const eng::Rect free = level().mainCamera->node().getComponent<PlayAreaFit>()->freeArea();
    const eng::Rect closed = closedClosetOnScreen(*level().closet, camera());
    // A pixel more: the boxes round the rounded parts stand a little outside them.
    const eng::Rect roomy{free.min - eng::Vec2(1), free.size + eng::Vec2(2)};
    EXPECT_TRUE(inside(closed, roomy))
        << "the closed closet at " << text(closed) << " is not in " << text(free);
    if (number == 0) continue;
    const eng::Node* icons = level().mainMenu->homeIcons->child(1);
    ASSERT_EQ(icons->childCount(), 3);
    for (const auto& icon : icons->children()) {
      const eng::Node& button = *icon->child(0);
      for (const eng::Node* part : {&button, static_cast<const eng::Node*>(button.child(0))}) {
        const screen_places::Place at = screen_places::uiPlace(*part);
        EXPECT_TRUE(at.shown && inside(at.rect, engine().safeRect()))
            << part->name << " of " << icon->name << " at " << text(at.rect);
        EXPECT_FALSE(overlap(at.rect, closed))
            << part->name << " of " << icon->name << " at " << text(at.rect)
            << " lies over the closed closet at " << text(closed);
      }
    }
    const float fill = closed.size.x * closed.size.y / (free.size.x * free.size.y);
    EXPECT_GE(fill, shape.closedFill)
        << "the closed closet at " << text(closed) << " in " << text(free);
    smallestFill = std::min(smallestFill, fill);
  }
  std::cout << shape.name << ": the closed closet covers at least " << smallestFill
            << " of the free area\n";
}

INSTANTIATE_TEST_SUITE_P(
    EveryShape, PlayAreaLayout,
    ::testing::Values(Shape{"9:16 1080 x 1920", {1080, 1920}, {}, 0.11f},
                      Shape{"9:20 1080 x 2400", {1080, 2400}, {}, 0.2f},
                      Shape{"9:20 1440 x 3200", {1440, 3200}, {}, 0.2f},
                      Shape{"3:4 1536 x 2048", {1536, 2048}, {}, 0.25f},
                      Shape{"9:20 1080 x 2400, a notch and a home indicator",
                            {1080, 2400},
                            {120, 0, 60, 0},
                            0.18f},
                      Shape{"9:20 1080 x 2400, rounded sides", {1080, 2400}, {0, 40, 0, 40}, 0.18f},
                      Shape{"a 412 x 915 page", {412, 915}, {}, 0.2f}),
    [](const auto& info) {
      const eng::SafeArea& in = info.param.insets;
      return std::to_string(static_cast<int>(info.param.screen.x)) + "x" +
             std::to_string(static_cast<int>(info.param.screen.y)) +
             (in.top > 0 || in.bottom > 0 ? "WithInsets" : "") +
             (in.left > 0 || in.right > 0 ? "WithSideInsets" : "");
    });

}  // namespace
