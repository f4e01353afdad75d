/*
 * Checks mesh data first and then the renderers that use it. Most tests start from the same small
 * quad, built anew for each use so that one case can spoil its copy without touching the next. The
 * mesh tests cover cutting out a submesh and reporting malformed data; the renderer tests cover
 * blend shape weights, which stay on the renderer between calls, and the ownership of materials.
 */
#include "engine/media/mesh.h"

#include <gtest/gtest.h>

#include "engine/media/mesh_renderer.h"
#include "tests/log_capture.h"
#include "tests/probe.h"

namespace {

// A quad of two triangles as two submeshes, with one blend shape that lifts its far edge.
std::shared_ptr<eng::Mesh> quad() {
  auto m = std::make_shared<eng::Mesh>();
  m->name = "quad";
  m->vertices = {{{0, 0, 0}, {0, 1, 0}, {0, 0}, {1, 0, 0, 1}},
                 {{1, 0, 0}, {0, 1, 0}, {1, 0}, {0, 1, 0, 1}},
                 {{1, 0, 1}, {0, 1, 0}, {1, 1}, {0, 0, 1, 1}},
                 {{0, 0, 1}, {0, 1, 0}, {0, 1}, {1, 1, 1, 1}}};
  // Both triangles use vertices 0 and 2, the quad's diagonal, so neither submesh has vertices to
  // itself.
  m->submeshes = {{0, 1, 2}, {0, 2, 3}};
  // One offset per vertex: at full weight vertices 2 and 3, the edge at z = 1, rise by 2 and the
  // other two stay.
  m->blendShapes = {{"crack", {{0, 0, 0}, {0, 0, 0}, {0, 2, 0}, {0, 2, 0}}, {}}};
  m->recalculateBounds();
  return m;
}

}  // namespace

TEST(Mesh, SubmeshesShareTheVertices) {
  auto m = quad();
  EXPECT_EQ(m->submeshCount(), 2);
  EXPECT_EQ(m->problem(), "");
  EXPECT_EQ(m->boundsMin(), eng::Vec3(0, 0, 0));
  // The top stays at y = 0: the bounds come from the resting vertices, without the blend shape's
  // lift.
  EXPECT_EQ(m->boundsMax(), eng::Vec3(1, 0, 1));

  auto first = m->withOnlySubmesh(0, "NM");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->name, "NM");
  EXPECT_EQ(first->submeshCount(), 1);
  EXPECT_EQ(first->submeshes[0], (std::vector<std::uint32_t>{0, 1, 2}));
  // All four vertices are kept although the triangle uses three, so its indices stay valid without
  // renumbering.
  EXPECT_EQ(first->vertices.size(), 4u);
  EXPECT_EQ(first->vertices[2].uv, eng::Vec2(1, 1));
  EXPECT_EQ(first->vertices[3].color, eng::Color(1, 1, 1, 1));
  EXPECT_EQ(m->submeshCount(), 2) << "the source is left alone";
  // The quad's submeshes are 0 and 1, so 2 is just past the end and gives null, as does any index
  // on an empty mesh.
  EXPECT_FALSE(m->withOnlySubmesh(2, "NM"));
  EXPECT_FALSE(eng::Mesh().withOnlySubmesh(0, "NM"));
}

TEST(Mesh, ProblemsAreNamed) {
  struct Case {
    const char* what;
    void (*spoil)(eng::Mesh&);
    const char* problem;
  } cases[] = {
      {"index past the vertices", [](eng::Mesh& m) { m.submeshes[1][2] = 9; },
       "submesh 1 uses vertex 9 of 4"},
      {"not whole triangles", [](eng::Mesh& m) { m.submeshes[0].pop_back(); },
       "submesh 0 has 2 indices, not whole triangles"},
      {"short blend shape", [](eng::Mesh& m) { m.blendShapes[0].positionDeltas.pop_back(); },
       "blend shape \"crack\" does not have one offset per vertex (4)"},
  };
  // Each case breaks one thing in a fresh quad; the first, for example, turns submesh 1 from 0, 2,
  // 3 into 0, 2, 9.
  for (const Case& c : cases) {
    auto m = quad();
    c.spoil(*m);
    EXPECT_EQ(m->problem(), c.problem) << c.what;
    // Blending at full weight must still return four vertices, even with only three offsets left
    // in the shape.
    EXPECT_EQ(m->blendedVertices(std::vector<float>{100}).size(), 4u)
        << c.what << ": still safe to use";
  }
}

TEST(SkinnedMeshRenderer, BlendShapeWeightsMixTheDeltasIn) {
  EngineFixture f;
  auto* r = f.node("ice")->addComponent<eng::SkinnedMeshRenderer>();
  r->mesh = quad();
  EXPECT_EQ(r->blendShapeWeight(0), 0);
  struct Case {
    float set, reads, lift;
  } cases[] = {{45, 45, 0.9f}, {5, 5, 0.1f}, {100, 100, 2}, {150, 100, 2}, {-3, 0, 0}};
  // The same renderer takes the weights in turn, so the drop from 0.9 to 0.1 shows that each blend
  // starts from the resting mesh and does not add up.
  for (const Case& c : cases) {
    r->setBlendShapeWeight(0, c.set);
    EXPECT_FLOAT_EQ(r->blendShapeWeight(0), c.reads) << c.set;
    const auto v = r->blendedVertices();
    EXPECT_NEAR(v[2].position.y, c.lift, 1e-5f) << c.set;
    EXPECT_EQ(v[0].position, eng::Vec3(0, 0, 0)) << c.set;
  }

  LogCapture log;
  // The quad has only shape 0. Setting shape 1 warns once, and reading it gives 0 without a second
  // warning.
  r->setBlendShapeWeight(1, 50);
  EXPECT_EQ(r->blendShapeWeight(1), 0);
  ASSERT_EQ(log.of(eng::LogLevel::Warn).size(), 1u);
  EXPECT_EQ(log.of(eng::LogLevel::Warn)[0], "SkinnedMeshRenderer on 'ice': no blend shape 1");
}

TEST(MeshRenderer, EachRendererOwnsItsMaterials) {
  EngineFixture f;
  auto* a = f.node("top")->addComponent<eng::MeshRenderer>();
  a->materials = {{{1, 1, 1, 1}, true, nullptr}, {{0, 0, 1, 1}, false, nullptr}};
  auto* b = f.engine.instantiate(a->node())->getComponent<eng::MeshRenderer>();
  ASSERT_TRUE(b);
  // Changed after the copy was made, so a shared material would show 0.3 on both renderers.
  a->materialFor(0)->color.w = 0.3f;
  EXPECT_FLOAT_EQ(b->materialFor(0)->color.w, 1) << "the copy keeps its own colour";
  EXPECT_TRUE(b->materialFor(0)->transparent);
  EXPECT_EQ(a->materialFor(5), &a->materials[1]) << "the last material serves extra submeshes";
  // With no materials at all there is no last one to fall back on, and the result is null.
  EXPECT_FALSE(f.node("bare")->addComponent<eng::MeshRenderer>()->materialFor(0));
}
