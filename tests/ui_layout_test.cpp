/*
 * Checks where UI elements land on the screen, by comparing rectangles worked out from anchors,
 * pivots and offsets with expected pixels. One table of layouts feeds both the overlay and the
 * camera canvas tests, so the two render modes are held to the same screen rectangles. The scaler
 * tests check the scale factor alone, and the later ones check that edits, hiding and moving nodes
 * reach the layout. No test here runs a frame, so after an edit they call layoutAll or arrangeAll
 * themselves before reading positions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/camera.h"
#include "engine/rect_transform.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/horizontal_layout_group.h"
#include "tests/log_capture.h"
#include "tests/probe.h"
#include "tests/ui_fixture.h"

namespace {

// Tolerance in pixels. 4/3 has no exact float value, so scaled coordinates in the thousands pick
// up small rounding errors.
constexpr float kEps = 0.02f;

// The minimum is the bottom-left corner, with y growing upwards. Each number has its own check, so
// a failure shows which edge or extent is off, and `what` names the table row, since one test
// loops over many.
void expectRect(const eng::Rect& got, eng::Vec2 min, eng::Vec2 size, const std::string& what) {
  EXPECT_NEAR(got.min.x, min.x, kEps) << what;
  EXPECT_NEAR(got.min.y, min.y, kEps) << what;
  EXPECT_NEAR(got.size.x, size.x, kEps) << what;
  EXPECT_NEAR(got.size.y, size.y, kEps) << what;
}

// A phone of 1440 x 2560 pixels with a layout made for 1080 x 1920: 4/3 pixels per canvas unit,
// the canvas 1080 x 1920 units.
struct ScaledScreen : UiFixture {
  // Width and height give the same ratio, 1440 / 1080 = 2560 / 1920, so the scaler's
  // width-or-height setting cannot change the expected numbers.
  ScaledScreen() { engine.setScreenSize({1440, 2560}); }
  eng::Canvas* scaledCanvas(eng::RenderMode mode) {
    eng::Canvas* c = canvas("Canvas", mode);
    c->node().addComponent<eng::CanvasScaler>()->referenceResolution = {1080, 1920};
    return c;
  }
};

// The inputs are in canvas units and the expected rectangle in pixels, which is why the expected
// values in the table are multiplied by k.
struct LayoutCase {
  const char* what;
  std::optional<RectSpec> parent;  ///< the element sits in this one, or right in the canvas
  RectSpec element;
  eng::Vec2 min, size;  ///< expected screen rectangle, pixels
};

const float k = 4.0f / 3.0f;
// Example, the inset panel: stretched with a size of -100 it spans (50, 50) to (1030, 1870) units.
// Its child is centred on the bottom-right corner (1030, 50), so a 100-unit square starts at (980,
// 0). In the last row the parent's top centre is (300, 600); 10 down puts the child's pivot at
// (300, 590), and half of 50 left and 60 down gives (275, 530).
const LayoutCase kLayoutCases[] = {
    {"centred", {}, {}, {720 - 50 * k, 1280 - 50 * k}, {100 * k, 100 * k}},
    {"bottom-left corner, HUD-style offset",
     {},
     {{0, 0}, {0, 0}, {0, 0}, {15, 20}, {200, 100}},
     {15 * k, 20 * k},
     {200 * k, 100 * k}},
    {"top-right corner, pivot on the corner",
     {},
     {{1, 1}, {1, 1}, {1, 1}, {-15, -20}, {200, 100}},
     {865 * k, 1800 * k},
     {200 * k, 100 * k}},
    {"stretched along the bottom with a 20-unit margin",
     {},
     {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-40, 300}},
     {20 * k, 0},
     {1040 * k, 300 * k}},
    {"stretched over the canvas, pivot top-left",
     {},
     {{0, 0}, {1, 1}, {0, 1}, {10, -10}, {-100, -200}},
     {10 * k, 190 * k},
     {980 * k, 1720 * k}},
    {"in the bottom-right corner of an inset panel",
     RectSpec{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100}},
     {{1, 0}, {1, 0}, {0.5f, 0.5f}, {0, 0}, {100, 100}},
     {980 * k, 0},
     {100 * k, 100 * k}},
    {"pivot of a moved parent carries the child",
     RectSpec{{0, 0}, {0, 0}, {0, 0}, {100, 200}, {400, 400}},
     {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -10}, {50, 60}},
     {275 * k, 530 * k},
     {50 * k, 60 * k}},
};

}  // namespace

TEST(CanvasScaler, ScaleFactorByWidthHeightOrTheirBlend) {
  struct Case {
    eng::Vec2 screen;
    float match;
    float scale;
  };
  // The blend is geometric, not a plain average: 2160 x 960 has ratios 2 and 0.5, which cancel out
  // to 1 where an average would give 1.25. A match outside 0 to 1 is clamped, so 3 acts as 1 and
  // gives 2400 / 1920 = 1.25.
  const Case cases[] = {
      {{1080, 1920}, 0, 1},
      {{540, 960}, 0, 0.5f},
      {{540, 960}, 1, 0.5f},
      {{1080, 2400}, 0, 1},
      {{1080, 2400}, 1, 1.25f},
      {{2160, 960}, 0.5f, 1},
      {{2160, 1920}, 0.5f, std::sqrt(2.0f)},
      {{1080, 2400}, 3, 1.25f},
  };
  EngineFixture f;
  auto* scaler = f.node("canvas")->addComponent<eng::CanvasScaler>();
  scaler->referenceResolution = {1080, 1920};
  for (const Case& c : cases) {
    scaler->matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler->scaleFactor(c.screen), c.scale, 1e-5f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
}

TEST(CanvasScaler, AZeroReferenceResolutionIsReportedOnceAndScalesByOne) {
  EngineFixture f;
  auto* scaler = f.node("HUD")->addComponent<eng::CanvasScaler>();
  // One zero side is enough to make the reference unusable, even with a valid height.
  scaler->referenceResolution = {0, 1920};
  LogCapture log;
  EXPECT_EQ(scaler->scaleFactor({1080, 1920}), 1);
  EXPECT_EQ(scaler->scaleFactor({1080, 1920}), 1);
  // Both calls above ran under the capture, so a size of 1 proves the second stayed quiet. The
  // ASSERT also guards the index on the next line.
  ASSERT_EQ(log.of(eng::LogLevel::Warn).size(), 1u);
  EXPECT_NE(log.of(eng::LogLevel::Warn)[0].find("\"HUD\""), std::string::npos);
}

TEST(CanvasLayout, OverlayPlacesElementsInScreenPixels) {
  for (const LayoutCase& c : kLayoutCases) {
    ScaledScreen f;
    eng::Canvas* canvas = f.scaledCanvas(eng::RenderMode::Overlay);
    eng::Node* parent = &canvas->node();
    if (c.parent) parent = &f.element("parent", parent, *c.parent)->node();
    eng::RectTransform* rt = f.element("element", parent, c.element);

    expectRect(eng::screenRect(*rt), c.min, c.size, c.what);
    // Overlay: the node's world position is the pixel position of its pivot.
    const eng::Vec2 pivotPixel = c.min + c.size * c.element.pivot;
    // For the top-right case the pivot is (1, 1), so the node stands at the far corner: (865 +
    // 200) * 4/3 = 1420 pixels across.
    EXPECT_NEAR(rt->node().position().x, pivotPixel.x, kEps) << c.what;
    EXPECT_NEAR(rt->node().position().y, pivotPixel.y, kEps) << c.what;
  }
}

TEST(CanvasLayout, CameraCanvasPutsElementsOnThePlaneWhereTheCameraSeesThemAtTheSamePixels) {
  for (const LayoutCase& c : kLayoutCases) {
    ScaledScreen f;
    eng::Node* camNode = f.node("Main Camera");
    camNode->tag = "MainCamera";
    // An off-origin, tilted camera makes a layout that assumes world axes or the origin fail. The
    // canvas is never handed this camera; it has to find it.
    camNode->setPosition({1, 2, -10});
    camNode->setEulerAngles({10, 20, 0});
    auto* cam = camNode->addComponent<eng::Camera>();
    eng::Canvas* canvas = f.scaledCanvas(eng::RenderMode::Camera);
    canvas->planeDistance = 50;
    eng::Node* parent = &canvas->node();
    if (c.parent) parent = &f.element("parent", parent, *c.parent)->node();
    eng::RectTransform* rt = f.element("element", parent, c.element);

    expectRect(eng::screenRect(*rt), c.min, c.size, c.what);
    // Bottom-left, top-left, top-right, bottom-right: the order must match that of worldCorners,
    // as the loop compares them by index.
    const eng::Vec2 screenCorners[] = {
        c.min, {c.min.x, c.min.y + c.size.y}, c.min + c.size, {c.min.x + c.size.x, c.min.y}};
    const auto corners = rt->worldCorners();
    for (int i = 0; i < 4; ++i) {
      const eng::Vec3 s = cam->worldToScreenPoint(corners[i]);
      // The z of a screen point is its depth in front of the camera, so each corner must give
      // planeDistance, not just the centre.
      EXPECT_NEAR(s.z, 50, 1e-3f) << c.what << ": corner " << i << " lies on the plane";
      EXPECT_NEAR(s.x, screenCorners[i].x, kEps) << c.what << ": corner " << i;
      EXPECT_NEAR(s.y, screenCorners[i].y, kEps) << c.what << ": corner " << i;
    }

    // The canvas follows the camera at the next layout.
    camNode->setPosition({-3, 0, 4});
    camNode->setEulerAngles({0, 300, 5});
    eng::Canvas::layoutAll();
    // Corner 0 is the bottom-left one. It must project to the same pixel as before, although its
    // world position has changed with the camera.
    const eng::Vec3 s = cam->worldToScreenPoint(rt->worldCorners()[0]);
    EXPECT_NEAR(s.x, c.min.x, kEps) << c.what << " after the camera moved";
    EXPECT_NEAR(s.y, c.min.y, kEps) << c.what << " after the camera moved";
  }
}

TEST(CanvasLayout, CameraCanvasWithoutACameraActsAsOverlay) {
  ScaledScreen f;
  eng::Canvas* canvas = f.scaledCanvas(eng::RenderMode::Camera);
  eng::RectTransform* rt = f.element("element", &canvas->node(), kLayoutCases[1].element);
  expectRect(eng::screenRect(*rt), kLayoutCases[1].min, kLayoutCases[1].size, "no main camera");
}

TEST(CanvasLayout, AnchoredPositionSlidesAndThreeDContentKeepsItsOwnTransform) {
  UiFixture f;
  eng::Canvas* canvas = f.canvas("Canvas");
  // A HUD button anchored to the right edge, hidden at x = 185 and shown at x = 15.
  eng::RectTransform* back =
      f.element("back", &canvas->node(), {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {185, 0}, {150, 150}});
  eng::Node* model = f.node("basket", &back->node());  // 3D content: no RectTransform
  model->setLocalPosition({3, 50, -75});

  // The canvas is unscaled and 1080 wide, so units are pixels. The pivot is on the right edge: the
  // button starts at 1080 + 185 - 150 = 1115, wholly off screen, and at x = 15 it starts at 945.
  EXPECT_NEAR(eng::screenRect(*back).min.x, 1080 + 185 - 150, kEps);
  back->anchoredPosition.x = 15;
  eng::Canvas::layoutAll();
  EXPECT_NEAR(eng::screenRect(*back).min.x, 1080 + 15 - 150, kEps);
  EXPECT_EQ(model->localPosition(), eng::Vec3(3, 50, -75));
  // The parent's pivot is now at 1095 and the model's local x is 3, giving 1098; the layout moves
  // it only through its parent.
  EXPECT_NEAR(model->position().x, 1080 + 15 + 3, kEps) << "it moves with its cell";
}

TEST(CanvasLayout, UiUnderANodeThatTweensMoveLaysOutAtThatNodeAndFollowsIt) {
  UiFixture f;
  eng::Canvas* canvas = f.canvas("Canvas");
  // A home icon: a plain node (the slides move it) holding its button.
  eng::Node* icon = f.node("icon", &canvas->node());
  icon->setLocalPosition({300, -200, 0});
  eng::RectTransform* button =
      f.element("button", icon, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {100, 80}});
  eng::Canvas::layoutAll();
  EXPECT_EQ(icon->localPosition(), eng::Vec3(300, -200, 0)) << "the layout leaves it alone";
  // The canvas node's origin is the screen centre (540, 960), so the icon is at (840, 760). The
  // icon has no rectangle to anchor to, so its origin serves instead and the button's corner is
  // (790, 730).
  expectRect(eng::screenRect(*button), {540 + 300 - 50, 960 - 200 + 10 - 40}, {100, 80},
             "at the node's origin, offset by its anchored position");
  icon->setLocalPosition({100, -200, 0});
  eng::Canvas::layoutAll();
  EXPECT_NEAR(eng::screenRect(*button).min.x, 540 + 100 - 50, kEps) << "it follows the node";
  // Hidden, it is laid out again once it shows.
  icon->setActive(false);
  button->anchoredPosition.y = 60;
  eng::Canvas::layoutAll();
  icon->setActive(true);
  eng::Canvas::layoutAll();
  // The offset changed while the icon was hidden, and must show after the pass that follows
  // reactivation: 960 - 200 + 60 - 40 = 780.
  EXPECT_NEAR(eng::screenRect(*button).min.y, 960 - 200 + 60 - 40, kEps);
}

TEST(HorizontalLayoutGroup, LinesUpActiveChildrenAndSizesItself) {
  EngineFixture f;
  eng::Node* panel = f.node("panel");
  panel->addComponent<eng::RectTransform>();
  auto* group = panel->addComponent<eng::HorizontalLayoutGroup>();
  group->spacing = 10;
  group->paddingLeft = 5;
  group->paddingRight = 7;
  std::vector<eng::RectTransform*> cells;
  for (float width : {100.0f, 50.0f, 80.0f}) {
    auto* rect = f.node("cell", panel)->addComponent<eng::RectTransform>();
    rect->sizeDelta = {width, 40};
    // With the pivot on the left edge, anchoredPosition.x is the left edge of the cell's slot.
    rect->pivot = {0, 0.5f};
    cells.push_back(rect);
  }
  cells[1]->node().setActive(false);
  eng::HorizontalLayoutGroup::arrangeAll();
  EXPECT_EQ(cells[0]->anchoredPosition.x, 5);
  // Padding 5, the first cell's 100 and one spacing of 10 make 115; the hidden cell adds neither
  // its width nor a second gap.
  EXPECT_EQ(cells[2]->anchoredPosition.x, 115) << "the inactive cell takes no room";
  cells[2]->pivot.x = 0.5f;
  eng::HorizontalLayoutGroup::arrangeAll();
  // The slot still starts at 115, and half of the 80-wide cell is added to reach its pivot.
  EXPECT_EQ(cells[2]->anchoredPosition.x, 155) << "a centred pivot sits in the middle of its slot";
  EXPECT_EQ(panel->getComponent<eng::RectTransform>()->sizeDelta.x, 5 + 100 + 10 + 80 + 7);
}
