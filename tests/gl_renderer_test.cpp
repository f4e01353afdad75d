#include "platform/sdl/gl_renderer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <glm/gtc/type_ptr.hpp>
#include <memory>

#include "engine/camera.h"
#include "engine/media/image_file.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/occlusion_box.h"
#include "engine/media/particle_system.h"
#include "engine/media/primitive_shapes.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "platform/sdl/frame_recorder.h"
#include "platform/sdl/gl_font.h"
#include "platform/sdl/gl_shaders.h"
#include "platform/sdl/screen_picture.h"
#include "tests/gl_window.h"
#include "tests/temp_folder.h"
#include "tests/ui_fixture.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;
using Rgba = std::array<int, 4>;
const eng::Color kBackground{0.1f, 0.1f, 0.1f, 1};
const Rgba kBackgroundPixel{26, 26, 26, 255};

/// A w x h rectangle in the node's xy plane, facing -z (towards a camera behind it).
std::shared_ptr<eng::Mesh> quadMesh(float w, float h) {
  auto mesh = std::make_shared<eng::Mesh>();
  const eng::Vec3 n{0, 0, -1};
  mesh->vertices = {{{-w / 2, -h / 2, 0}, n, {0, 0}, eng::Color(1)},
                    {{-w / 2, h / 2, 0}, n, {0, 1}, eng::Color(1)},
                    {{w / 2, h / 2, 0}, n, {1, 1}, eng::Color(1)},
                    {{w / 2, -h / 2, 0}, n, {1, 0}, eng::Color(1)}};
  mesh->submeshes = {{0, 1, 2, 0, 2, 3}};
  mesh->recalculateBounds();
  return mesh;
}

/// A cube of edge `size` around the node's origin, one flat-shaded quad per face, each facing
/// outwards.
std::shared_ptr<eng::Mesh> boxMesh(float size) {
  auto mesh = std::make_shared<eng::Mesh>();
  const float s = size / 2;
  mesh->submeshes.emplace_back();
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {-1.0f, 1.0f}) {
      eng::Vec3 n{0}, u{0}, v{0};
      n[axis] = sign;
      u[(axis + 1) % 3] = 1;
      v[(axis + 2) % 3] = 1;
      const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
      for (eng::Vec2 c : {eng::Vec2(-1, -1), eng::Vec2(-1, 1), eng::Vec2(1, 1), eng::Vec2(1, -1)})
        mesh->vertices.push_back(
            {(n + u * c.x + v * c.y) * s, n, (c + 1.0f) * 0.5f, eng::Color(1)});
      // Clockwise seen from outside: the faces on the positive side run the other way round.
      constexpr std::uint32_t kNegative[] = {0, 1, 2, 0, 2, 3}, kPositive[] = {0, 2, 1, 0, 3, 2};
      for (std::uint32_t i : sign < 0 ? kNegative : kPositive)
        mesh->submeshes[0].push_back(base + i);
    }
  mesh->recalculateBounds();
  return mesh;
}

eng::Material paint(eng::Color color, bool transparent = false,
                    eng::AssetRef<eng::Texture> texture = {}) {
  return {color, transparent, std::move(texture)};
}

std::shared_ptr<eng::Texture> texture(int w, int h, std::vector<std::uint8_t> rgbaTopRowFirst) {
  auto t = std::make_shared<eng::Texture>();
  t->image = {w, h, std::move(rgbaTopRowFirst)};
  return t;
}

class GlRendererTest : public ::testing::Test, public UiFixture {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    if (!xvfb().start("540x960x24", &error) || !window().open(kWidth, kHeight, &error))
      setupError() = error;
  }
  static void TearDownTestSuite() {
    window().close();
    xvfb().stop();
  }

  void SetUp() override {
    ASSERT_EQ(setupError(), "") << "the renderer tests need Xvfb and a GL ES 3.0 context";
    std::string error;
    bool ready = false;
    {
      const LeaksIgnored compilerCaches;  // the driver keeps what its shader compiler builds
      ready = renderer.init(&error);
    }
    ASSERT_TRUE(ready) << error;
    engine.setScreenSize({kWidth, kHeight});
    eng::Node* camNode = node("Main Camera");
    camNode->tag = "MainCamera";
    camera = camNode->addComponent<eng::Camera>();
    camera->background = kBackground;
  }

  /// Draws the scene and reads it back.
  void render() {
    {
      // The renderer builds a mesh program when a mesh first needs it, and the driver keeps what
      // its compiler built. (That a frame allocates nothing is counted in allocation_tests.)
      const LeaksIgnored compilerCaches;
      renderer.render(engine, {kWidth, kHeight});
    }
    ASSERT_TRUE(renderer.readPixels({kWidth, kHeight}, frame));
    ASSERT_EQ(frame.width, kWidth);
    ASSERT_EQ(frame.height, kHeight);
  }
  /// The pixel at screen point (x, y), origin bottom left as the engine counts.
  Rgba at(int x, int y) const {
    const size_t i = (static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4;
    return {frame.pixels[i], frame.pixels[i + 1], frame.pixels[i + 2], frame.pixels[i + 3]};
  }
  Rgba at(eng::Vec2 p) const { return at(static_cast<int>(p.x), static_cast<int>(p.y)); }
  /// Pixels inside [lo, hi) that differ from the background.
  int drawnIn(eng::IVec2 lo, eng::IVec2 hi) const {
    int n = 0;
    for (int y = lo.y; y < hi.y; ++y)
      for (int x = lo.x; x < hi.x; ++x) n += at(x, y) != kBackgroundPixel;
    return n;
  }

  eng::Node* mesh(const char* name, std::shared_ptr<eng::Mesh> m, eng::Vec3 at,
                  std::vector<eng::Material> materials) {
    eng::Node* n = node(name);
    n->setPosition(at);
    n->addComponent<eng::MeshFilter>()->mesh = std::move(m);
    n->addComponent<eng::MeshRenderer>()->materials = std::move(materials);
    return n;
  }
  eng::Image* overlayImage(eng::Node* parent, eng::Vec2 at, eng::Vec2 size, eng::Color color) {
    auto* img = image("image", parent, at, size)->getComponent<eng::Image>();
    img->color = color;
    return img;
  }

  static PrivateXvfb& xvfb() {
    static PrivateXvfb x;
    return x;
  }
  static GlWindow& window() {
    static GlWindow w;
    return w;
  }
  static std::string& setupError() {
    static std::string e;
    return e;
  }

  sdl::GlRenderer renderer;
  eng::Camera* camera = nullptr;
  eng::RgbaImage frame;
};

TEST_F(GlRendererTest, OpaqueBoxInFrontOfTheCameraIsLitRedInTheMiddle) {
  mesh("box", boxMesh(2), {0, 0, 6}, {paint({1, 0, 0, 1})});
  render();
  const Rgba centre = at(kWidth / 2, kHeight / 2);
  EXPECT_GT(centre[0], 120);  // lit, but not washed out by the light
  EXPECT_LT(centre[0], 255);
  EXPECT_EQ(centre[1], 0);
  EXPECT_EQ(centre[2], 0);
  EXPECT_EQ(at(5, 5), kBackgroundPixel);
  EXPECT_EQ(at(kWidth / 2, kHeight - 5), kBackgroundPixel);
}

// A room darkens the creases along its walls: the back wall of a 3 x 3 x 2 room, seen from its
// open front, is darker along the floor and the ceiling than in the middle, unless that side is
// open; a surface outside the room, or in none, is lit evenly.
TEST_F(GlRendererTest, ARoomDarkensItsBackWallAlongTheWallsThatMeetIt) {
  struct Case {
    const char* what;
    bool inRoom;
    bool openTop;
    float roomZ;  ///< the room's centre, from the wall
    bool floorShaded, ceilingShaded;
  } cases[] = {{"no room", false, false, -1, false, false},
               {"a closed room", true, false, -1, true, true},
               {"a room open at the top", true, true, -1, true, false},
               {"a room the wall stands beyond", true, false, -4, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Node* room = node("room");
    room->setPosition({0, 0, 6});
    if (c.inRoom) {
      auto* box = room->addComponent<eng::OcclusionBox>();
      box->size = {3, 3, 2};
      box->centre = {0, 0, c.roomZ};
      box->openTop = c.openTop;
    }
    eng::Node* wall = mesh("wall", quadMesh(3, 3), {0, 0, 6}, {paint({1, 1, 1, 1})});
    wall->setParent(room, true);
    const auto brightness = [&](float y) {
      return at(eng::Vec2(camera->worldToScreenPoint({0, y, 6})))[1];
    };
    render();
    const int middle = brightness(0), nearFloor = brightness(-1.45f),
              nearCeiling = brightness(1.45f);
    EXPECT_GT(middle, 100);
    EXPECT_EQ(nearFloor < middle - 20, c.floorShaded) << nearFloor << " against " << middle;
    EXPECT_EQ(nearCeiling < middle - 20, c.ceilingShaded) << nearCeiling << " against " << middle;
    if (!c.floorShaded) {
      EXPECT_NEAR(nearFloor, middle, 2);
    }
    room->setActive(false);
  }
}

// Only the side a triangle faces is drawn, so a closed solid costs its far half nothing; a mesh
// seen from inside draws only when it is double-sided or see-through, and a mirrored node still
// shows its outside.
TEST_F(GlRendererTest, BackFacesAreLeftOutUnlessTheMeshIsDoubleSidedOrSeeThrough) {
  struct Case {
    const char* what;
    bool doubleSided;
    bool seeThrough;
    bool drawn;
  } cases[] = {{"a one-sided room", false, false, false},
               {"a double-sided room", true, false, true},
               {"a see-through room", false, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A box of the game's own primitives around the camera: every face seen from inside.
    auto room = eng::buildPrimitive({eng::PrimitiveShape::Box, eng::Vec3(20)});
    room->doubleSided = c.doubleSided;
    eng::Node* n =
        mesh("room", room, {0, 0, 0}, {paint({1, 0, 0, c.seeThrough ? 0.5f : 1.0f}, c.seeThrough)});
    render();
    EXPECT_EQ(at(kWidth / 2, kHeight / 2) != kBackgroundPixel, c.drawn);
    n->setActive(false);
  }

  // A box turned inside out by a mirroring scale still shows its outside: its lit front face,
  // the same as unmirrored, not the darker inside of its back face.
  eng::Node* box = mesh("box", eng::buildPrimitive({eng::PrimitiveShape::Box}), {0, 0, 6},
                        {paint({0, 1, 0, 1})});
  box->setLocalScale({2, 2, 2});
  render();
  const Rgba front = at(kWidth / 2, kHeight / 2);
  EXPECT_GT(front[1], 100);
  box->setLocalScale({-2, 2, 2});
  render();
  EXPECT_EQ(at(kWidth / 2, kHeight / 2), front);
}

// Meshes wholly off screen are left out; one whose corners are all off screen, but on different
// sides of it, still crosses the view.
TEST_F(GlRendererTest, AMeshCrossingTheViewIsDrawnThoughNoCornerIsOnScreen) {
  mesh("beam", quadMesh(200, 0.5f), {0, 0, 6}, {paint({0, 1, 0, 1})});
  mesh("aside", quadMesh(1, 1), {-300, 0, 6}, {paint({1, 0, 0, 1})});
  render();
  EXPECT_GT(at(kWidth / 2, kHeight / 2)[1], 100);
  EXPECT_GT(at(2, kHeight / 2)[1], 100) << "to the left edge";
  EXPECT_GT(at(kWidth - 3, kHeight / 2)[1], 100) << "to the right edge";
}

TEST_F(GlRendererTest, NearerOpaqueMeshHidesFartherOneWhateverTheOrder) {
  mesh("near", quadMesh(1, 1), {0, 0, 4}, {paint({0, 1, 0, 1})});
  mesh("far", quadMesh(4, 4), {0, 0, 8}, {paint({1, 0, 0, 1})});
  render();
  const Rgba centre = at(kWidth / 2, kHeight / 2);
  EXPECT_GT(centre[1], 100);
  EXPECT_EQ(centre[0], 0);
}

TEST_F(GlRendererTest, TransparentQuadsBlendBackToFrontOverOpaqueOnes) {
  mesh("wall", quadMesh(8, 8), {0, 0, 10}, {paint({1, 0, 0, 1})});
  // Listed nearest first, so only sorting by distance gets the blend right.
  mesh("near", quadMesh(2, 2), {0, 0, 4}, {paint({0, 1, 0, 0.5f}, true)});
  mesh("far", quadMesh(2, 2), {0, 0, 6}, {paint({0, 0, 1, 0.5f}, true)});
  render();
  const Rgba wallOnly = at(kWidth / 2, kHeight / 2 + 220);
  const Rgba centre = at(kWidth / 2, kHeight / 2);
  EXPECT_GT(wallOnly[0], 100);
  // Back to front: green (nearest) covers half, blue a quarter, the wall the last quarter.
  EXPECT_NEAR(centre[0], wallOnly[0] / 4, 3);
  EXPECT_GT(centre[1], centre[2] + 30);
  EXPECT_GT(centre[2], 20);  // the farther quad was not hidden by the nearer one's depth
}

TEST_F(GlRendererTest, SubmeshesUseTheirOwnMaterialsAndTextures) {
  // Two submeshes: the left half plain green, the right half a texture, red above blue.
  auto m = quadMesh(2, 2);
  m->submeshes = {{0, 1, 2}, {0, 2, 3}};  // upper-left and lower-right triangles
  const auto stripes = texture(1, 2, {255, 0, 0, 255, 0, 0, 255, 255});
  mesh("quad", m, {0, 0, 4}, {paint({0, 1, 0, 1}), paint({1, 1, 1, 1}, false, stripes)});
  render();
  const eng::Vec2 c{kWidth / 2.0f, kHeight / 2.0f};
  const Rgba upperLeft = at(c + eng::Vec2(-60, 60));
  const Rgba lowerRightLow = at(c + eng::Vec2(100, -100));
  const Rgba lowerRightHigh = at(c + eng::Vec2(180, 150));
  EXPECT_GT(upperLeft[1], 100);
  EXPECT_EQ(upperLeft[0], 0);
  EXPECT_GT(lowerRightLow[2], 100) << "the texture's lower row is blue";
  EXPECT_GT(lowerRightHigh[0], lowerRightHigh[2]) << "its upper row is red";
}

TEST_F(GlRendererTest, SkinnedMeshFollowsItsBlendShapeWeights) {
  auto m = quadMesh(1, 1);
  // The blend shape slides the quad two units up, out of the middle of the view.
  m->blendShapes.push_back({"up", std::vector<eng::Vec3>(4, eng::Vec3(0, 2, 0)), {}});
  eng::Node* n = node("skinned");
  n->setPosition({0, 0, 4});
  auto* skinned = n->addComponent<eng::SkinnedMeshRenderer>();
  skinned->mesh = std::move(m);
  skinned->materials = {paint({0, 0, 1, 1})};
  const eng::Vec2 middle{kWidth / 2.0f, kHeight / 2.0f};
  const eng::Vec2 above = eng::Vec2(camera->worldToScreenPoint({0, 2, 4}));

  render();
  EXPECT_GT(at(middle)[2], 100);
  EXPECT_EQ(at(above), kBackgroundPixel);

  skinned->setBlendShapeWeight(0, 100);
  render();
  EXPECT_EQ(at(middle), kBackgroundPixel);
  EXPECT_GT(at(above)[2], 100);
}

TEST_F(GlRendererTest, ParticlesAreCameraFacingSquaresOfTheirColour) {
  eng::Node* n = node("puff");
  n->setPosition({0, 0, 5});
  n->setEulerAngles({0, 90, 0});  // the system's own turn does not turn its squares
  auto* puff = n->addComponent<eng::ParticleSystem>();
  puff->speed = 0;
  puff->size = 1;
  puff->color = {1, 1, 0, 1};
  frames(1);
  ASSERT_GT(puff->particleCount(), 0);
  render();
  const Rgba centre = at(kWidth / 2, kHeight / 2);
  EXPECT_EQ(centre, (Rgba{255, 255, 0, 255}));
  EXPECT_EQ(at(5, 5), kBackgroundPixel);
}

TEST_F(GlRendererTest, OverlayImageFillsItsRectangleWithItsColour) {
  struct Case {
    const char* name;
    eng::Vec2 reference;  ///< canvas scaler reference resolution; zero: no scaler
    eng::Vec2 at, size;   ///< in canvas units
  };
  const Case cases[] = {
      {"unscaled", {0, 0}, {100, 200}, {80, 40}},
      // A 1080 x 1920 layout on a 540 x 960 screen: half size, same place on screen.
      {"scaled", {1080, 1920}, {200, 400}, {160, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Canvas* canvas = this->canvas(c.name);
    if (c.reference.x > 0)
      canvas->node().addComponent<eng::CanvasScaler>()->referenceResolution = c.reference;
    overlayImage(&canvas->node(), c.at, c.size, {0, 1, 0, 1});
    render();
    // On screen the image spans x 60..140, y 180..220 in both cases.
    EXPECT_EQ(at(61, 181), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(at(139, 219), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(at(58, 200), kBackgroundPixel);
    EXPECT_EQ(at(142, 200), kBackgroundPixel);
    EXPECT_EQ(at(100, 222), kBackgroundPixel);
    EXPECT_EQ(at(100, 178), kBackgroundPixel);
    engine.destroy(&canvas->node());
    frames(1);
  }
}

TEST_F(GlRendererTest, OverlayImageShowsItsSpriteUprightAndTinted) {
  eng::Canvas* canvas = this->canvas("hud");
  eng::Image* img = overlayImage(&canvas->node(), {270, 480}, {100, 100}, {1, 1, 1, 0.5f});
  img->sprite = texture(1, 2, {255, 0, 0, 255, 0, 0, 255, 255});  // red above blue
  render();
  const Rgba top = at(270, 515), bottom = at(270, 445);
  EXPECT_GT(top[0], 130);
  EXPECT_LT(top[0], 145);  // half the tint's alpha over the dark background
  EXPECT_GT(bottom[2], 130);
  EXPECT_LT(bottom[0], 20);
}

// A picture read from a PNG file stays encoded until it is first drawn; then it looks the same as
// the one made in code.
TEST_F(GlRendererTest, APictureReadFromAFileIsDecodedWhenFirstDrawn) {
  TempFolder folder;
  const std::uint8_t redAboveBlue[] = {255, 0, 0, 255, 0, 0, 255, 255};
  std::string error;
  ASSERT_TRUE(eng::writePng(folder.path() / "stripes.png", 1, 2, redAboveBlue, &error)) << error;
  auto stripes = eng::loadTexture(folder.path() / "stripes.png", &error);
  ASSERT_TRUE(stripes) << error;
  EXPECT_TRUE(stripes->image.pixels.empty()) << "not decoded by loading";
  eng::Canvas* canvas = this->canvas("hud");
  eng::Image* img = overlayImage(&canvas->node(), {270, 480}, {100, 100}, {1, 1, 1, 1});
  img->sprite = stripes;
  render();
  EXPECT_EQ(at(270, 515), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(at(270, 445), (Rgba{0, 0, 255, 255}));
}

TEST_F(GlRendererTest, AScrollViewShowsOnlyWhatLiesInsideItsViewport) {
  eng::Canvas* canvas = this->canvas("levels");
  // A viewport spanning y 300..500 on screen; its content runs from 300 up to 600, a red image
  // over the whole of it and a line of text across the viewport's top edge (470..530).
  eng::Node* view = box("view", &canvas->node(), {270, 400}, {200, 200});
  eng::Node* content = box("content", view, {100, 150}, {200, 300});
  overlayImage(content, {100, 150}, {180, 300}, {1, 0, 0, 1});
  auto* text = box("label", content, {100, 200}, {200, 60})->addComponent<eng::Text>();
  text->text = "MMMMMMMM";
  text->fontSize = 48;
  text->alignment = eng::TextAlignment::MiddleCenter;
  text->color = {0, 1, 0, 1};
  auto* scroll = view->addComponent<eng::ScrollRect>();
  scroll->content = content->getComponent<eng::RectTransform>();
  render();
  EXPECT_GT(drawnIn({180, 400}, {360, 500}), 0) << "inside: drawn";
  EXPECT_EQ(drawnIn({150, 501}, {390, 720}), 0) << "above the viewport: cut, text and all";
  int green = 0;
  for (int y = 470; y < 500; ++y)
    for (int x = 180; x < 360; ++x) green += at(x, y)[1] > 128 && at(x, y)[0] < 128;
  EXPECT_GT(green, 0) << "the text's part inside the viewport is drawn";

  scroll->setEnabled(false);
  render();
  EXPECT_GT(drawnIn({180, 505}, {360, 600}), 0) << "without the scroll view nothing is cut";
}

TEST_F(GlRendererTest, APictureWhosePixelsChangeIsUploadedAgain) {
  eng::Canvas* canvas = this->canvas("video");
  eng::Image* screen = overlayImage(&canvas->node(), {270, 480}, {100, 100}, {1, 1, 1, 1});
  auto picture = texture(1, 1, {255, 0, 0, 255});
  screen->sprite = picture;
  render();
  EXPECT_EQ(at(270, 480), (Rgba{255, 0, 0, 255}));
  picture->image.pixels = {0, 0, 255, 255};  // the next video frame
  ++picture->revision;
  render();
  EXPECT_EQ(at(270, 480), (Rgba{0, 0, 255, 255}));
}

TEST_F(GlRendererTest, FilledImageCoversItsFillAmount) {
  struct Case {
    const char* name;
    eng::FillMethod method;
    eng::Vec2 covered, uncovered;  ///< offsets from the image centre, pixels
  };
  const Case cases[] = {
      {"horizontal from the left", eng::FillMethod::Horizontal, {-40, 30}, {40, -30}},
      {"vertical from the bottom", eng::FillMethod::Vertical, {30, -40}, {-30, 40}},
      {"radial clockwise from the top", eng::FillMethod::Radial360, {40, 40}, {-40, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Canvas* canvas = this->canvas(c.name);
    eng::Image* img = overlayImage(&canvas->node(), {270, 480}, {200, 200}, {1, 0, 1, 1});
    img->imageType = eng::ImageType::Filled;
    img->fillMethod = c.method;
    img->setFillAmount(0.5f);
    render();
    const eng::Vec2 centre{270, 480};
    EXPECT_EQ(at(centre + c.covered), (Rgba{255, 0, 255, 255}));
    EXPECT_EQ(at(centre + c.uncovered), kBackgroundPixel);
    // Half the rectangle, give or take the edge pixels.
    EXPECT_NEAR(drawnIn({170, 380}, {370, 580}), 200 * 200 / 2, 400);
    engine.destroy(&canvas->node());
    frames(1);
  }
}

TEST_F(GlRendererTest, TextDrawsInsideItsRectangleAtItsAlignment) {
  ASSERT_FALSE(sdl::gl::findUiFont().empty())
      << "DejaVu Sans is missing: install fonts-dejavu-core";
  struct Case {
    eng::TextAlignment alignment;
    bool left, upper;
  };
  const Case cases[] = {{eng::TextAlignment::UpperLeft, true, true},
                        {eng::TextAlignment::LowerRight, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    eng::Canvas* canvas = this->canvas("hud");
    // The rectangle spans x 120..420, y 380..580.
    eng::Node* n = box("label", &canvas->node(), {270, 480}, {300, 200});
    auto* text = n->addComponent<eng::Text>();
    text->text = "Tidy";
    text->fontSize = 40;
    text->alignment = c.alignment;
    text->color = {1, 1, 1, 1};
    render();
    const int left = drawnIn({120, 380}, {270, 580}), right = drawnIn({270, 380}, {420, 580});
    const int lower = drawnIn({120, 380}, {420, 480}), upper = drawnIn({120, 480}, {420, 580});
    EXPECT_GT(left + right, 200);
    EXPECT_EQ(drawnIn({0, 0}, {kWidth, 370}) + drawnIn({0, 590}, {kWidth, kHeight}), 0);
    EXPECT_EQ(c.left ? right : left, 0);
    EXPECT_EQ(c.upper ? lower : upper, 0);
    engine.destroy(n);
    frames(1);
  }
}

// Titles and numbers take the rounded face, which the renderer bakes beside the plain one: the
// same words in the same rectangle cover other pixels in each face, and both stay inside it.
TEST_F(GlRendererTest, ARoundedTextIsDrawnInTheRoundedFaceAndOthersInThePlainOne) {
  ASSERT_FALSE(sdl::gl::findRoundedFont().empty())
      << "the rounded face is missing: install fonts-quicksand";
  eng::Canvas* canvas = this->canvas("hud");
  eng::Node* n = box("title", &canvas->node(), {270, 480}, {400, 100});
  auto* text = n->addComponent<eng::Text>();
  text->text = "Level 25";
  text->fontSize = 60;
  text->alignment = eng::TextAlignment::MiddleCenter;
  text->color = {1, 1, 1, 1};
  std::vector<bool> covered[2];
  for (bool rounded : {false, true}) {
    text->rounded = rounded;
    render();
    EXPECT_GT(drawnIn({70, 430}, {470, 530}), 500);
    EXPECT_EQ(drawnIn({0, 0}, {kWidth, 425}) + drawnIn({0, 535}, {kWidth, kHeight}), 0);
    for (int y = 430; y < 530; ++y)
      for (int x = 70; x < 470; ++x) covered[rounded].push_back(at(x, y) != kBackgroundPixel);
  }
  size_t differ = 0;
  for (size_t i = 0; i < covered[0].size(); ++i) differ += covered[0][i] != covered[1][i];
  EXPECT_GT(differ, 500u) << "the rounded text looks like the plain one";
}

// The baked atlas is a few MB in memory: once the context has its copy, none of it is kept.
TEST_F(GlRendererTest, AnUploadedFontKeepsNoneOfItsBakedAtlas) {
  ASSERT_FALSE(sdl::gl::findUiFont().empty())
      << "DejaVu Sans is missing: install fonts-dejavu-core";
  sdl::gl::Font font;
  std::string error;
  ASSERT_TRUE(font.bake(sdl::gl::findUiFont(), &error)) << error;
  EXPECT_GT(font.bakedBytes(), 1024u * 512u * 2u);
  font.upload();
  EXPECT_TRUE(font.loaded());
  EXPECT_EQ(font.bakedBytes(), 0u);
  font.destroy();
}

TEST_F(GlRendererTest, CanvasGroupAlphaFadesEverythingUnderIt) {
  struct Case {
    float alpha;
    int green;  ///< expected green of the faded image over the background
  };
  const Case cases[] = {{0, 26}, {0.5f, 140}, {1, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alpha);
    eng::Canvas* canvas = this->canvas("hud");
    eng::Node* group = box("group", &canvas->node(), {270, 480}, {300, 300});
    group->addComponent<eng::CanvasGroup>()->alpha = c.alpha;
    eng::Node* inner = box("inner", group, {150, 150}, {300, 300});
    overlayImage(inner, {150, 150}, {100, 100}, {0, 1, 0, 1});
    render();
    EXPECT_NEAR(at(270, 480)[1], c.green, 2);
    engine.destroy(&canvas->node());
    frames(1);
  }
}

TEST_F(GlRendererTest, AButtonThatTakesNoPressesIsDrawnDimmedWithEverythingInIt) {
  struct Case {
    bool interactable;
    int fill, inside;  ///< expected green of its fill, and of a picture inside it over the fill
  };
  // Dimmed: 0.62 of full green at alpha 0.6, over the background's 26 (105), then over that
  // (137).
  const Case cases[] = {{true, 255, 255}, {false, 105, 137}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.interactable);
    eng::Canvas* canvas = this->canvas("hud");
    eng::Node* button =
        &overlayImage(&canvas->node(), {270, 480}, {300, 100}, {0, 1, 0, 1})->node();
    button->addComponent<eng::Button>()->interactable = c.interactable;
    overlayImage(button, {150, 50}, {60, 60}, {0, 1, 0, 1});
    render();
    EXPECT_NEAR(at(150, 480)[1], c.fill, 2) << "the fill";
    EXPECT_NEAR(at(270, 480)[1], c.inside, 2) << "what lies inside it";
    engine.destroy(&canvas->node());
    frames(1);
  }
}

TEST_F(GlRendererTest, OnlyPicturesThatShowWhatIsBelowThemAreBlended) {
  const std::vector<std::uint8_t> solid{255, 0, 0, 255, 0, 0, 255, 255};
  const std::vector<std::uint8_t> holed{255, 0, 0, 255, 0, 0, 255, 0};
  struct Case {
    const char* name;
    eng::Color color;
    const std::vector<std::uint8_t>* sprite;  ///< 1 x 2; none: plain colour
    float groupAlpha;
    int draws, blended;
  };
  const Case cases[] = {
      {"plain opaque colour", {0, 1, 0, 1}, nullptr, 1, 1, 0},
      {"opaque picture", {1, 1, 1, 1}, &solid, 1, 1, 0},
      {"opaque picture, darker tint", {0.5f, 0.5f, 0.5f, 1}, &solid, 1, 1, 0},
      {"see-through colour", {0, 1, 0, 0.5f}, nullptr, 1, 1, 1},
      {"picture with a clear texel", {1, 1, 1, 1}, &holed, 1, 1, 1},
      {"faded by its group", {0, 1, 0, 1}, nullptr, 0.5f, 1, 1},
      {"wholly transparent colour", {0, 1, 0, 0}, nullptr, 1, 0, 0},
      {"wholly transparent group", {0, 1, 0, 1}, nullptr, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Canvas* canvas = this->canvas("hud");
    eng::Node* group = box("group", &canvas->node(), {270, 480}, {300, 300});
    group->addComponent<eng::CanvasGroup>()->alpha = c.groupAlpha;
    eng::Image* img = overlayImage(group, {150, 150}, {100, 100}, c.color);
    if (c.sprite) img->sprite = texture(1, 2, *c.sprite);
    render();
    EXPECT_EQ(renderer.flatDraws().draws, c.draws);
    EXPECT_EQ(renderer.flatDraws().blended, c.blended);
    engine.destroy(&canvas->node());
    frames(1);
  }
}

TEST_F(GlRendererTest, AnOpaqueImageBetweenSeeThroughOnesKeepsItsPlaceInTheOrder) {
  eng::Canvas* canvas = this->canvas("hud");
  overlayImage(&canvas->node(), {270, 480}, {200, 200}, {1, 0, 0, 0.5f});
  overlayImage(&canvas->node(), {270, 480}, {100, 100}, {0, 1, 0, 1});
  overlayImage(&canvas->node(), {300, 480}, {100, 100}, {0, 0, 1, 0.5f});
  render();
  EXPECT_EQ(renderer.flatDraws().blended, 2);
  EXPECT_EQ(at(240, 480), (Rgba{0, 255, 0, 255})) << "opaque over the first";
  const Rgba mixed = at(300, 480);  // half blue over the opaque green
  EXPECT_NEAR(mixed[1], 128, 2);
  EXPECT_NEAR(mixed[2], 128, 2);
  const Rgba under = at(190, 480);  // half red over the background, untouched by the others
  EXPECT_NEAR(under[0], 140, 2);
}

TEST_F(GlRendererTest, AScreenPicturesOpaqueBoxesAreNotBlendedAndItsSeeThroughOnesAre) {
  render();
  const sdl::gl::FlatBatch::Counts frameDraws = renderer.flatDraws();
  sdl::ScreenPicture picture;
  picture.box({{100, 430}, {100, 100}}, {0, 1, 0, 1}, 10);
  picture.box({{300, 430}, {100, 100}}, {0, 0, 1, 0.5f});
  {
    // Unblended boxes make the driver build another variant of its program, which it keeps.
    const LeaksIgnored compilerCaches;
    renderer.drawPicture(picture, {kWidth, kHeight});
  }
  ASSERT_TRUE(renderer.readPixels({kWidth, kHeight}, frame));
  EXPECT_EQ(renderer.flatDraws().draws - frameDraws.draws, 2);
  EXPECT_EQ(renderer.flatDraws().blended - frameDraws.blended, 1);
  EXPECT_EQ(at(150, 480), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(at(101, 431), kBackgroundPixel) << "outside the rounded corner";
  const Rgba mixed = at(350, 480);
  EXPECT_NEAR(mixed[2], 140, 2);
  EXPECT_NEAR(mixed[0], 13, 2);
}

TEST_F(GlRendererTest, LaterSiblingsAndHigherSortOrdersDrawOnTop) {
  eng::Canvas* top = this->canvas("top", eng::RenderMode::Overlay, 5);
  eng::Canvas* bottom = this->canvas("bottom", eng::RenderMode::Overlay, 0);
  overlayImage(&top->node(), {200, 480}, {100, 100}, {0, 0, 1, 1});
  overlayImage(&bottom->node(), {200, 480}, {100, 100}, {1, 0, 0, 1});
  overlayImage(&bottom->node(), {330, 480}, {100, 100}, {1, 0, 0, 1});
  overlayImage(&bottom->node(), {360, 480}, {100, 100}, {0, 1, 0, 1});
  render();
  EXPECT_EQ(at(200, 480), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(at(345, 480), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(at(300, 480), (Rgba{255, 0, 0, 255}));
}

TEST_F(GlRendererTest, CameraCanvasImagesSitOnTheirPlaneBehindNearerModels) {
  eng::Canvas* canvas = this->canvas("bar", eng::RenderMode::Camera);
  canvas->planeDistance = 10;
  // An image over the middle of the screen, and a model between it and the camera.
  overlayImage(&canvas->node(), {0, 0}, {200, 200}, {0, 0, 1, 1})
      ->node()
      .getComponent<eng::RectTransform>()
      ->anchorMin = eng::Vec2(0.5f);
  canvas->node().getComponentInChildren<eng::RectTransform>()->anchorMax = eng::Vec2(0.5f);
  mesh("model", boxMesh(0.5f), {0, 0, 5}, {paint({1, 0, 0, 1})});
  render();
  EXPECT_GT(at(270, 480)[0], 100) << "the model is in front of the image";
  EXPECT_EQ(at(270 + 90, 480 + 90), (Rgba{0, 0, 255, 255})) << "the image is seen around it";
  EXPECT_EQ(at(270 + 110, 480), kBackgroundPixel);
}

TEST_F(GlRendererTest, WithoutAMainCameraOnlyTheOverlayIsDrawn) {
  camera->node().tag = "Untagged";
  mesh("box", boxMesh(2), {0, 0, 6}, {paint({1, 0, 0, 1})});
  overlayImage(&this->canvas("hud")->node(), {100, 100}, {50, 50}, {0, 1, 0, 1});
  render();
  EXPECT_EQ(at(kWidth / 2, kHeight / 2), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(at(100, 100), (Rgba{0, 255, 0, 255}));
}

}  // namespace

namespace {

/// One image of a join case: where it lies, and which of the case's pictures it shows.
struct Placed {
  eng::Vec2 at, size;
  int picture;  ///< index into the case's pictures
  float alpha;
};

struct JoinCase {
  const char* name;
  std::vector<Placed> images;
  int joinedDraws;  ///< with pictures shared as listed
};

}  // namespace

// Overlay runs of one picture join an earlier draw of it when nothing drawn between them comes
// near, and a run wholly off the screen is left out. Each case is drawn twice: with the pictures
// shared as listed, and with every image on a picture of its own with the same texels, which no
// run can join; the two frames must be the same to the last pixel.
TEST_F(GlRendererTest, OverlayDrawsOfOnePictureJoinOnlyWhereTheOrderCannotShow) {
  // Half-transparent texels, so that any change of order between overlapping images shows.
  const std::vector<std::vector<std::uint8_t>> texels{
      {255, 0, 0, 160}, {0, 255, 0, 160}, {0, 0, 255, 160}, {255, 255, 0, 160}};
  const JoinCase cases[] = {
      {"a picture again after another it does not touch",
       {{{100, 100}, {80, 80}, 0, 1}, {{300, 100}, {80, 80}, 1, 1}, {{100, 300}, {80, 80}, 0, 1}},
       2},
      {"over the one between: keeps its place",
       {{{100, 100}, {80, 80}, 0, 1}, {{140, 140}, {80, 80}, 1, 1}, {{180, 180}, {80, 80}, 0, 1}},
       3},
      {"buttons and their labels: the labels go out as one",
       {{{100, 100}, {120, 60}, 0, 1},
        {{100, 100}, {60, 30}, 2, 1},
        {{350, 100}, {120, 60}, 1, 1},
        {{350, 100}, {60, 30}, 2, 0.5f}},
       3},
      {"a pixel apart counts as touching",
       {{{100, 100}, {80, 80}, 0, 1},
        {{180.5f, 100}, {80, 80}, 1, 1},
        {{261, 100}, {80, 80}, 0, 1}},
       3},
      {"wholly off the screen: not drawn; across its edge: drawn",
       {{{100, 100}, {80, 80}, 0, 1},
        {{kWidth + 50, 300}, {80, 80}, 1, 1},
        {{kWidth, 500}, {80, 80}, 3, 1}},
       2},
  };
  for (const JoinCase& c : cases) {
    SCOPED_TRACE(c.name);
    eng::RgbaImage frames[2];
    int draws[2] = {};
    for (int own = 0; own < 2; ++own) {
      eng::Canvas* canvas = this->canvas("hud");
      std::vector<std::shared_ptr<eng::Texture>> pictures;
      for (const auto& t : texels) pictures.push_back(texture(1, 1, t));
      for (const Placed& p : c.images) {
        eng::Image* img = overlayImage(&canvas->node(), p.at, p.size, {1, 1, 1, p.alpha});
        img->sprite = own ? texture(1, 1, texels[static_cast<size_t>(p.picture)])
                          : pictures[static_cast<size_t>(p.picture)];
      }
      render();
      frames[own] = frame;
      draws[own] = renderer.flatDraws().draws;
      engine.destroy(&canvas->node());
      this->frames(1);
    }
    EXPECT_EQ(draws[0], c.joinedDraws);
    EXPECT_TRUE(frames[0].pixels == frames[1].pixels) << "joining changed the picture";
  }
}

// A recorded frame holds each draw with its state, a lit vertex as the lit program reads it (the
// mesh's vertex, then its instance's values), the lit program's sources, the UI's triangles on
// the screen, every texture it read level by level, and the picture.
TEST_F(GlRendererTest, ARecordedFrameHoldsWhatEachDrawReadAndThePicture) {
  eng::Node* cube = mesh("box", boxMesh(2), {0, 0, 6}, {paint({1, 0, 0, 1})});
  eng::Canvas* canvas = this->canvas("hud");
  const std::vector<std::uint8_t> texels{255, 0, 0,   255, 0,   255, 0,   128,
                                         0,   0, 255, 255, 255, 255, 255, 64};
  overlayImage(&canvas->node(), {270, 480}, {100, 100}, {1, 1, 1, 1})->sprite =
      texture(2, 2, texels);
  sdl::FrameRecorder recorder;
  renderer.setDrawLog(&recorder);
  render();
  renderer.setDrawLog(nullptr);
  const TempFolder folder;
  std::string error;
  ASSERT_TRUE(recorder.write(folder.path() / "frame", frame, &error)) << error;

  std::ifstream in(folder.path() / "frame", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  size_t at = std::strlen(sdl::recorded::kMagic);
  ASSERT_EQ(bytes.substr(0, at), sdl::recorded::kMagic);
  const auto take = [&]<typename T>(T& out, size_t count = 1) {
    ASSERT_LE(at + count * sizeof(T), bytes.size());
    std::memcpy(static_cast<void*>(&out), bytes.data() + at, count * sizeof(T));
    at += count * sizeof(T);
  };
  sdl::recorded::Header header{};
  take(header);
  EXPECT_EQ(header.width, kWidth);
  EXPECT_EQ(header.height, kHeight);
  EXPECT_FLOAT_EQ(header.clearColor[0], kBackground.x);
  EXPECT_EQ(header.litVertexBytes, sizeof(eng::Vertex) + sizeof(sdl::gl::MeshInstance));
  EXPECT_EQ(bytes.compare(at, frame.pixels.size(),
                          reinterpret_cast<const char*>(frame.pixels.data()), frame.pixels.size()),
            0)
      << "the picture";
  at += frame.pixels.size();

  std::vector<sdl::recorded::Attribute> attributes(header.attributes);
  take(*attributes.data(), attributes.size());
  const auto where = [&](GLuint location) {
    for (const auto& a : attributes)
      if (a.location == location) return std::pair{a.components, a.offset};
    return std::pair{0u, 0u};
  };
  EXPECT_EQ(where(sdl::gl::kPosition), std::pair(3u, 0u));
  EXPECT_EQ(where(sdl::gl::kModel),
            std::pair(4u, static_cast<std::uint32_t>(sizeof(eng::Vertex) +
                                                     offsetof(sdl::gl::MeshInstance, model))));
  ASSERT_EQ(header.programs, 1u) << "the lit program without a texture";
  std::uint32_t lengths[2] = {};
  take(lengths[0], 2);
  EXPECT_NE(bytes.substr(at, lengths[0]).find("uViewProjection * aModel"), std::string::npos);
  at += lengths[0] + lengths[1];

  ASSERT_EQ(header.textures, 1u) << "the sprite";
  sdl::recorded::Texture t{};
  take(t);
  EXPECT_EQ(t.levels, 2u) << "2 x 2 and 1 x 1";
  std::uint32_t side[2] = {};
  take(side[0], 2);
  EXPECT_EQ(side[0], 2u);
  // Bottom row first, as GL holds it.
  EXPECT_EQ(bytes.compare(at, 8, reinterpret_cast<const char*>(&texels[8]), 8), 0);
  EXPECT_EQ(bytes.compare(at + 8, 8, reinterpret_cast<const char*>(&texels[0]), 8), 0);
  at += 16 + 8 + 4;

  ASSERT_EQ(header.draws, 2u);
  sdl::recorded::Draw lit{};
  take(lit);
  EXPECT_EQ(lit.kind, sdl::recorded::kLit);
  EXPECT_EQ((std::array{lit.blend, lit.depthTest, lit.depthWrite, lit.cull}),
            (std::array{0u, 1u, 1u, 1u}));
  EXPECT_EQ(lit.vertices, 24u);
  EXPECT_EQ(lit.indices, 36u);
  eng::Vertex first{};
  sdl::gl::MeshInstance instance{};
  take(first);
  take(instance);
  EXPECT_EQ(first.position, boxMesh(2)->vertices[0].position);
  EXPECT_EQ(glm::make_mat4(instance.model), cube->localToWorld());
  at += (lit.vertices - 1) * header.litVertexBytes + lit.indices * 4;

  sdl::recorded::Draw flat{};
  take(flat);
  EXPECT_EQ(flat.kind, sdl::recorded::kFlat);
  EXPECT_EQ((std::array{flat.blend, flat.depthTest}), (std::array{1u, 0u})) << "see-through";
  ASSERT_EQ(flat.vertices, 6u);
  std::vector<sdl::recorded::FlatVertex> quad(6);
  take(*quad.data(), quad.size());
  float lo = 1e9f, hi = -1e9f;
  for (const auto& v : quad) {
    EXPECT_FLOAT_EQ(v.clip[3], 1);
    lo = std::min(lo, (v.clip[0] * 0.5f + 0.5f) * kWidth);
    hi = std::max(hi, (v.clip[0] * 0.5f + 0.5f) * kWidth);
  }
  EXPECT_NEAR(hi - lo, 100, 0.01) << "the image's width in pixels";
  EXPECT_EQ(at, bytes.size());
}
