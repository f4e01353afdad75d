// The round shapes are built with as few steps as the picture allows: rounded-box corners in 12
// steps round and chain links in 8, where they once had 16 and 10. The game's pictures at the
// phone's 1080 x 1920, rendered by the real renderer, stay within PSNR 40 dB of the same frames
// with the finer meshes, for closets with the most rounded boxes and chains, closed and open.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/media/image_file.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/primitive_mesh.h"
#include "engine/node.h"
#include "platform/sdl/gl_renderer.h"
#include "tests/gl_window.h"
#include "tests/session_fixture.h"

namespace {

constexpr int kWidth = 1080, kHeight = 1920;

/// What the content asked for before, for the shapes that now take fewer steps.
struct Finer {
  eng::PrimitiveShape shape;
  const char* namePrefix;  ///< of the node; empty for any
  int now, before;
};
constexpr Finer kFiner[] = {{eng::PrimitiveShape::RoundedBox, "", 12, 16},
                            {eng::PrimitiveShape::Torus, "Link", 8, 10}};

long triangles(const eng::Mesh& mesh) {
  long indices = 0;
  for (const auto& submesh : mesh.submeshes) indices += static_cast<long>(submesh.size());
  return indices / 3;
}

double psnr(const eng::RgbaImage& a, const eng::RgbaImage& b) {
  double sum = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    if (i % 4 == 3) continue;  // alpha
    const double d = static_cast<double>(a.pixels[i]) - static_cast<double>(b.pixels[i]);
    sum += d * d;
  }
  const double mse = sum / (static_cast<double>(a.pixels.size()) * 3 / 4);
  return mse == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 / mse);
}

class Tessellation : public SessionTest {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    const std::string screen = std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24";
    if (!xvfb().start(screen.c_str(), &error) || !window().open(kWidth, kHeight, &error))
      setupError() = error;
  }
  static void TearDownTestSuite() {
    window().close();
    xvfb().stop();
  }

  /// The frame as the window would draw it now.
  eng::RgbaImage render() {
    eng::RgbaImage frame;
    const LeaksIgnored compilerCaches;  // the driver keeps what its shader compiler builds
    renderer_.render(engine(), {kWidth, kHeight});
    EXPECT_TRUE(renderer_.readPixels({kWidth, kHeight}, frame));
    return frame;
  }

  /// Gives every shape that takes fewer steps now the mesh it had before; the triangles drawn
  /// before and after.
  std::pair<long, long> makeFiner() {
    long now = 0, before = 0;
    for (eng::Component* c : engine().scene().components()) {
      auto* primitive = dynamic_cast<eng::PrimitiveMesh*>(c);
      if (!primitive || !primitive->isActiveAndEnabled()) continue;
      auto* filter = primitive->node().getComponent<eng::MeshFilter>();
      if (!filter || !filter->mesh) continue;
      const long shipped = triangles(*filter->mesh);
      now += shipped;
      for (const Finer& f : kFiner) {
        if (primitive->shape != f.shape || primitive->segments != f.now ||
            !primitive->node().name.starts_with(f.namePrefix))
          continue;
        eng::PrimitiveParams params = primitive->params();
        params.segments = f.before;
        const eng::AssetRef<eng::Mesh> old = filter->mesh;
        filter->mesh = eng::PrimitiveMesh::sharedMesh(params);
        if (auto* skinned = primitive->node().getComponent<eng::SkinnedMeshRenderer>();
            skinned && skinned->mesh == old)
          skinned->mesh = filter->mesh;
      }
      before += triangles(*filter->mesh) - shipped;
    }
    return {now, now + before};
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

  sdl::GlRenderer renderer_;
};

TEST_F(Tessellation, ThePicturesStayWithin40DecibelsOfTheFinerMeshes) {
  ASSERT_EQ(setupError(), "") << "the test needs Xvfb and a GL ES 3.0 context";
  std::string error;
  {
    const LeaksIgnored compilerCaches;
    ASSERT_TRUE(renderer_.init(&error)) << error;
  }
  struct Case {
    int closet;
    const char* script;
  } cases[] = {
      {1, "wait 1\n"},                          // the window tests' first picture
      {58, "wait 1\n"},                         // the most triangles, chains on its sides
      {58, "wait 1\ntap @closet\nwait 2.5\n"},  // open, its baskets in the bar
      {3, "wait 1\ntap @closet\nwait 2.5\n"},   // chains and rounded boxes up close
      {63, "wait 1\ntap @closet\nwait 2.5\n"},  // the closet the first measurements used
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("closet " + std::to_string(c.closet) + ": " + c.script);
    ASSERT_NO_FATAL_FAILURE(bootSession(c.closet, "none"));
    engine().setScreenSize({kWidth, kHeight});
    ASSERT_TRUE(play(c.script));
    const eng::RgbaImage shipped = render();
    const auto [shippedTriangles, finerTriangles] = makeFiner();
    const eng::RgbaImage finer = render();
    ASSERT_EQ(shipped.pixels.size(), finer.pixels.size());
    EXPECT_LT(shippedTriangles, finerTriangles) << "no shape here takes fewer steps";
    const double decibels = psnr(shipped, finer);
    EXPECT_GE(decibels, 40.0);
    std::printf("closet %d: %ld triangles (%ld with the finer meshes), PSNR %.1f dB\n", c.closet,
                shippedTriangles, finerTriangles, decibels);
  }
}

}  // namespace
