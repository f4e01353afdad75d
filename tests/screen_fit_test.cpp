// The UI's fit to the screen's shape: a shrinking canvas keeps its whole reference layout on
// every screen, an element over the safe area follows the insets, and a panel fitted to the free
// area stays inside the safe area, above the banner and below the top bar's room, shrinking only
// when it must.

#include <gtest/gtest.h>

#include <string>

#include "engine/ad_service.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/free_area_fit.h"
#include "engine/ui/safe_area_fill.h"
#include "platform/headless/scripted_ads.h"
#include "tests/ui_fixture.h"

namespace {

constexpr float kEps = 0.02f;

std::string shape(eng::Vec2 screen, const eng::SafeArea& safe) {
  return std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)) + " top inset " +
         std::to_string(int(safe.top));
}

/// A menu-like canvas made for 720 x 1280, shrinking, with a panel box at its centre holding a
/// fitted node.
struct PanelScreen : UiFixture {
  eng::Canvas* canvasNode = nullptr;
  eng::FreeAreaFit* fit = nullptr;
  eng::RectTransform* picture = nullptr;

  headless::ScriptedAds ads{headless::AdPolicy{}};  // ads may be shown: the banner has its band

  PanelScreen(eng::Vec2 screen, const eng::SafeArea& safe, eng::Vec2 content) {
    eng::PlatformServices services = engine.platform();
    services.ads = &ads;
    engine.setPlatform(services);
    engine.setScreenSize(screen);
    engine.setSafeArea(safe);
    canvasNode = canvas("Menu");
    auto* scaler = canvasNode->node().addComponent<eng::CanvasScaler>();
    scaler->referenceResolution = {720, 1280};
    scaler->screenMatchMode = eng::ScreenMatchMode::Shrink;
    eng::Node* box = &element("Box", &canvasNode->node(),
                              {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}})
                          ->node();
    eng::Node* holder = node("Fit", box);
    fit = holder->addComponent<eng::FreeAreaFit>();
    fit->contentMin = -content * 0.5f;
    fit->contentSize = content;
    fit->topReserve = 110;
    fit->margin = 10;
    picture =
        element("Picture", holder, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, content});
    eng::Canvas::layoutAll();
  }
};

}  // namespace

TEST(CanvasScaler, ShrinkingKeepsTheWholeReferenceOnEveryScreen) {
  struct Case {
    eng::Vec2 screen;
    float scale;
  } cases[] = {
      {{1080, 1920}, 1.5f},  // 9:16: the same as matching width or height
      {{1080, 2400}, 1.5f},  // taller: by the width, the extra height added
      {{1536, 2048}, 1.6f},  // 3:4: by the height, the extra width added
      {{1440, 3200}, 2.0f},
  };
  EngineFixture f;
  auto* scaler = f.node("canvas")->addComponent<eng::CanvasScaler>();
  scaler->referenceResolution = {720, 1280};
  scaler->screenMatchMode = eng::ScreenMatchMode::Shrink;
  scaler->matchWidthOrHeight = 0.5f;  // not read while shrinking
  for (const Case& c : cases) {
    EXPECT_NEAR(scaler->scaleFactor(c.screen), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y;
    EXPECT_LE(720 * c.scale, c.screen.x + 1e-3f);
    EXPECT_LE(1280 * c.scale, c.screen.y + 1e-3f);
  }
}

TEST(SafeAreaFill, AnElementOverTheSafeAreaFollowsTheInsetsAndTheScreensChanges) {
  UiFixture f;
  f.engine.setScreenSize({1080, 2400});
  f.engine.setSafeArea({120, 0, 60, 30});
  eng::Canvas* c = f.canvas("Canvas");
  eng::RectTransform* safe =
      f.element("Safe", &c->node(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  safe->node().addComponent<eng::SafeAreaFill>();
  eng::RectTransform* corner =
      f.element("TopLeftButton", &safe->node(), {{0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 100}});
  eng::Canvas::layoutAll();
  eng::Rect r = eng::screenRect(*corner);
  EXPECT_NEAR(r.min.x, 40, kEps);
  EXPECT_NEAR(r.max().y, 2400 - 120 - 10, kEps);

  // The phone turns its notch away: the next layout follows.
  f.engine.setSafeArea({});
  eng::Canvas::layoutAll();
  r = eng::screenRect(*corner);
  EXPECT_NEAR(r.min.x, 10, kEps);
  EXPECT_NEAR(r.max().y, 2390, kEps);
}

TEST(FreeAreaFit, APanelLiesInsideTheSafeAreaAboveTheBannerAndBelowTheTopBarAtEveryShape) {
  struct Case {
    eng::Vec2 screen;
    eng::SafeArea safe;
    eng::Vec2 content;
    bool shrinks;
  } cases[] = {
      {{1080, 1920}, {}, {560, 720}, false},              // a small panel stays as drawn
      {{1080, 1920}, {}, {660, 1090}, true},              // a tall one shrinks to the room left
      {{1536, 2048}, {}, {660, 1090}, true},              // 3:4: the banner takes more canvas units
      {{1080, 2400}, {120, 0, 0, 0}, {800, 1390}, true},  // too wide and too tall, with a notch
      {{1080, 2400}, {0, 0, 90, 0}, {560, 620}, false},   // a home indicator under the banner
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(shape(c.screen, c.safe) + " bottom inset " + std::to_string(int(c.safe.bottom)));
    PanelScreen f(c.screen, c.safe, c.content);
    const eng::Rect panel = eng::screenRect(*f.picture);
    const eng::Rect safe = f.engine.safeRect();
    const float scale = f.canvasNode->scaleFactor();
    const eng::Rect banner = eng::bannerBand();
    ASSERT_GT(banner.size.y, 100) << "a banner's band is kept";
    EXPECT_GE(panel.min.x, safe.min.x + 10 * scale - kEps);
    EXPECT_LE(panel.max().x, safe.max().x - 10 * scale + kEps);
    EXPECT_GE(panel.min.y, banner.max().y + 10 * scale - kEps) << "above the banner";
    EXPECT_GE(banner.min.y, safe.min.y) << "the banner stands on the bottom inset";
    EXPECT_LE(panel.max().y, safe.max().y - (110 + 10) * scale + kEps) << "below the top bar";
    const float shown = panel.size.x / (c.content.x * scale);
    if (c.shrinks) {
      EXPECT_LT(shown, 1);
      // As large as the room allows: it touches the free area on one axis.
      const eng::Rect room = f.fit->freeArea();
      EXPECT_TRUE(std::abs(panel.size.x - room.size.x * scale) < 1 ||
                  std::abs(panel.size.y - room.size.y * scale) < 1);
    } else {
      EXPECT_NEAR(shown, 1, 1e-4f);
    }
  }
}

TEST(FreeAreaFit, APanelThatFitsWhereItWasDrawnStaysThereAndOneThatDoesNotMovesTheLeast) {
  PanelScreen f({1080, 1920}, {}, {500, 400});
  EXPECT_EQ(f.fit->node().localPosition(), eng::Vec3(0)) << "centred, and it fits there";
  // Drawn low, its foot would be under the banner: it moves up just clear of it.
  f.fit->contentMin = {-250, -620};
  eng::Canvas::layoutAll();
  const eng::Rect room = f.fit->freeArea();
  EXPECT_NEAR(f.fit->node().localPosition().y, room.min.y + 620, kEps);
  EXPECT_EQ(f.fit->node().localScale(), eng::Vec3(1));
}

TEST(FreeAreaFit, ThePanelsOwnAnimationScalesItsBoxAroundTheFittedPlace) {
  PanelScreen f({1536, 2048}, {}, {660, 1090});
  const eng::Vec3 fitted = f.fit->node().localScale();
  ASSERT_LT(fitted.x, 1);
  // The pop-in tween scales the box, the fit's parent: the fit keeps its own scale, so the
  // panel grows into its fitted size rather than past it.
  f.fit->node().parent()->setLocalScale(eng::Vec3(0.55f));
  eng::Canvas::layoutAll();
  EXPECT_EQ(f.fit->node().localScale(), fitted);
}
