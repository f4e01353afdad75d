/*
 * Builds procedural meshes from shape, size and segment parameters and checks them at two levels.
 * The geometry tests call buildPrimitive directly and measure the result: counts, bounds, normals,
 * winding, closed edges and the melt blend shape. The later tests go through the engine, where a
 * prefab written as JSON is parsed, instantiated and woken, and the meshes found on its nodes are
 * compared by pointer to see which are shared. The last tests hold and release shared meshes by
 * hand and feed the parser bad shape names.
 */
#include "engine/media/primitive_mesh.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <map>

#include "engine/media/mesh_renderer.h"
#include "engine/prefab_loader.h"
#include "tests/log_capture.h"
#include "tests/probe.h"

namespace {

using eng::PrimitiveShape;

// One row of expected results. The counts are exact, so they change with the tessellation: a box
// has 6 faces of 4 vertices (24) and 12 triangles (36 indices), and a cylinder of 8 segments has
// 48 side indices plus 24 for each cap, 96 in all.
struct ShapeCase {
  PrimitiveShape shape;
  eng::Vec3 size;
  int segments;
  size_t vertices;
  size_t indices;
  bool convex;  ///< every normal points away from the centre
  bool open;    ///< has openings (so it is double-sided); else closed
};

// Counts for 8 segments: a cylinder has 2 rings of 9 on its side and a centre and a ring of 9
// on each cap; a sphere 5 rings of 9; a rounded box 4 quarter columns and 2 half rows of 3.
const ShapeCase kShapes[] = {
    {PrimitiveShape::Box, {2, 1, 0.5f}, 8, 24, 36, true, false},
    {PrimitiveShape::Cylinder, {0.4f, 1.2f, 0.6f}, 8, 38, 96, true, false},
    {PrimitiveShape::Cone, {0.5f, 0.8f, 0.5f}, 8, 28, 72, true, false},
    {PrimitiveShape::Sphere, {0.9f, 1.3f, 0.9f}, 8, 45, 192, true, false},
    {PrimitiveShape::RoundedBox, {1, 0.5f, 2}, 8, 72, 360, true, true},
    {PrimitiveShape::Capsule, {0.3f, 1, 0.3f}, 8, 72, 360, true, false},
    {PrimitiveShape::Capsule, {0.6f, 0.2f, 0.6f}, 8, 72, 360, true, true},  // a flat pill
    {PrimitiveShape::Torus, {0.3f, 0.5f, 0.06f}, 8, 45, 192, false, false},
};

/// Edges met only one way round: none for a closed solid whose triangles all face outwards,
/// where every edge of one triangle is run the other way by its neighbour. Corners are matched
/// by position (seams repeat vertices); zero-area triangles (at a sphere's poles) are skipped.
int unmatchedEdges(const eng::Mesh& mesh) {
  // Rounds a position to a grid of 0.0001, so corners computed along different paths still compare
  // equal despite float noise: 0.25 and 0.250001 both become 2500. Integers also give the map a
  // strict order.
  const auto key = [](eng::Vec3 p) {
    return std::array<long, 3>{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f),
                               std::lround(p.z * 1e4f)};
  };
  std::map<std::pair<std::array<long, 3>, std::array<long, 3>>, int> runs;
  const auto& idx = mesh.submeshes[0];
  for (size_t t = 0; t < idx.size(); t += 3) {
    const std::array<long, 3> k[3] = {key(mesh.vertices[idx[t]].position),
                                      key(mesh.vertices[idx[t + 1]].position),
                                      key(mesh.vertices[idx[t + 2]].position)};
    // Without this skip, a pole triangle with corners A, A, B would cancel its two A-B runs but
    // leave -1 on the edge from A to itself, and a closed sphere would look open.
    if (k[0] == k[1] || k[1] == k[2] || k[0] == k[2]) continue;
    for (int e = 0; e < 3; ++e) {
      const auto& a = k[e];
      const auto& b = k[(e + 1) % 3];
      // The smaller corner goes first in the key, so both directions land on one entry and the
      // sign records the direction. Two neighbours that agree give +1 - 1 = 0, a border edge
      // leaves 1 or -1, and a neighbour wound the wrong way leaves 2 or -2.
      a < b ? ++runs[{a, b}] : --runs[{b, a}];
    }
  }
  int unmatched = 0;
  // Absolute values keep a +1 on one edge from hiding a -1 on another.
  for (const auto& [edge, net] : runs) unmatched += std::abs(net);
  return unmatched;
}

void expectNear(eng::Vec3 a, eng::Vec3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

// Returns the vertical extent in y and passes the lowest y and the largest |x| out by reference.
// That last value is a half width, measured from x = 0. The vertices must not be empty, or the
// start values of 1e9 leak into the result.
eng::Vec3 height(const std::vector<eng::Vertex>& vertices, float& bottom, float& widest) {
  float lo = 1e9f, hi = -1e9f;
  widest = 0;
  for (const eng::Vertex& v : vertices) {
    lo = std::min(lo, v.position.y);
    hi = std::max(hi, v.position.y);
    widest = std::max(widest, std::abs(v.position.x));
  }
  bottom = lo;
  return {0, hi - lo, 0};
}

}  // namespace

TEST(PrimitiveShapes, EachShapeIsASoundMeshFillingItsSizeWithOutwardFaces) {
  for (const ShapeCase& c : kShapes) {
    SCOPED_TRACE(std::string(eng::primitiveShapeName(c.shape)));
    eng::PrimitiveParams p;
    p.shape = c.shape;
    p.size = c.size;
    p.segments = c.segments;
    p.color = {0.9f, 0.5f, 0.2f, 1};
    const auto mesh = eng::buildPrimitive(p);
    EXPECT_EQ(mesh->problem(), "");
    EXPECT_EQ(mesh->vertices.size(), c.vertices);
    // Fatal on failure, because the lines below index submesh 0.
    ASSERT_EQ(mesh->submeshCount(), 1);
    EXPECT_EQ(mesh->submeshes[0].size(), c.indices);
    EXPECT_EQ(mesh->blendShapeCount(), 0);
    // Size is the full extent, centred on the origin: {2, 1, 0.5} must span from {-1, -0.5, -0.25}
    // to {1, 0.5, 0.25}.
    expectNear(mesh->boundsMin(), -c.size / 2.0f, "bounds min");
    expectNear(mesh->boundsMax(), c.size / 2.0f, "bounds max");

    for (const eng::Vertex& v : mesh->vertices) {
      ASSERT_NEAR(glm::length(v.normal), 1, 1e-4f) << "at " << v.position.x << "," << v.position.y;
      ASSERT_EQ(v.color, p.color);
      // With the centre at the origin, a vertex position doubles as the direction away from it. A
      // torus is exempt, since normals on the inside of its ring point towards the centre.
      if (c.convex) {
        ASSERT_GE(glm::dot(v.normal, v.position), -1e-5f) << "normal points inward";
      }
    }
    // Clockwise from outside in the left-handed frame: the face normal agrees with the vertex
    // normals. Zero-area triangles (at a sphere's poles) have no side.
    const auto& idx = mesh->submeshes[0];
    for (size_t t = 0; t < idx.size(); t += 3) {
      const eng::Vertex &a = mesh->vertices[idx[t]], &b = mesh->vertices[idx[t + 1]],
                        &d = mesh->vertices[idx[t + 2]];
      const eng::Vec3 face = glm::cross(b.position - a.position, d.position - a.position);
      // The cross product's length is twice the triangle's area. A zero vector would fail the
      // strict comparison below whatever its winding.
      if (glm::length(face) < 1e-7f) continue;
      ASSERT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0) << "triangle " << t / 3;
    }
    // Only an open shape shows its inside, so only an open one is drawn from both sides.
    EXPECT_EQ(mesh->doubleSided, c.open);
    if (c.open)
      EXPECT_GT(unmatchedEdges(*mesh), 0);
    else
      EXPECT_EQ(unmatchedEdges(*mesh), 0) << "a closed solid";
  }
}

TEST(PrimitiveShapes, AFrameIsAFlatBandAroundAnEmptyMiddleFacingUp) {
  eng::PrimitiveParams p;
  p.shape = PrimitiveShape::Frame;
  // For a frame, y is the width of the band and not a height, so the bounds below are flat in y.
  p.size = {2, 0.1f, 1};  // a band 0.1 wide around a 1.8 x 0.8 hole
  p.segments = 8;
  const auto mesh = eng::buildPrimitive(p);
  EXPECT_EQ(mesh->problem(), "");
  EXPECT_TRUE(mesh->doubleSided);
  expectNear(mesh->boundsMin(), {-1, 0, -0.5f}, "bounds min");
  expectNear(mesh->boundsMax(), {1, 0, 0.5f}, "bounds max");
  // Which points of the plane the triangles cover (from above, so either winding).
  const auto covered = [&](eng::Vec2 q) {
    const auto& idx = mesh->submeshes[0];
    for (size_t t = 0; t < idx.size(); t += 3) {
      eng::Vec2 v[3];
      for (int k = 0; k < 3; ++k) {
        const eng::Vertex& vertex = mesh->vertices[idx[t + k]];
        // EXPECT rather than ASSERT, because ASSERT returns void and this lambda returns a bool. A
        // point in the hole matches no triangle, so its search visits them all and checks each
        // normal used.
        EXPECT_EQ(vertex.normal, eng::Vec3(0, 1, 0));
        v[k] = {vertex.position.x, vertex.position.z};
      }
      // Twice the signed area of a, b and q; the sign tells on which side of the line from a to b
      // the point lies. Three equal signs put q inside, and zero counts as inside, so points on
      // shared edges are covered.
      const auto side = [&](eng::Vec2 a, eng::Vec2 b) {
        return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
      };
      const float s0 = side(v[0], v[1]), s1 = side(v[1], v[2]), s2 = side(v[2], v[0]);
      if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) return true;
    }
    return false;
  };
  // The second coordinate is the plane's z. The hole ends at x = 0.9 and z = 0.4, the frame at 1
  // and 0.5, so 0.85 falls in the hole, 0.95 in the band and 1.05 outside.
  struct Case {
    eng::Vec2 at;
    bool inBand;
  } cases[] = {{{0, 0}, false},     {{0.85f, 0}, false},    {{0, 0.35f}, false},
               {{0.95f, 0}, true},  {{0, 0.46f}, true},     {{-0.95f, 0.1f}, true},
               {{1.05f, 0}, false}, {{0.99f, 0.49f}, false}};  // past a rounded corner
  for (const Case& c : cases)
    EXPECT_EQ(covered(c.at), c.inBand) << "at " << c.at.x << ", " << c.at.y;
}

TEST(PrimitiveShapes, MeltShapeFlattensOntoTheBottomAndOnlyWhenAskedFor) {
  eng::PrimitiveParams p;
  p.shape = PrimitiveShape::Box;
  p.size = {2, 1.5f, 1};
  p.melt = true;
  const auto mesh = eng::buildPrimitive(p);
  ASSERT_EQ(mesh->blendShapeCount(), 1);
  EXPECT_EQ(mesh->blendShapes[0].name, "melt");
  EXPECT_EQ(mesh->problem(), "");

  float bottom = 0, widest = 0;
  // Weights run to 100, which applies the shape in full.
  const float weights[] = {100};
  const eng::Vec3 melted = height(mesh->blendedVertices(weights), bottom, widest);
  EXPECT_NEAR(bottom, -0.75f, 1e-5f) << "the block stays on what it rests on";
  // Fully melted, the block keeps 35% of its height, 0.525 of 1.5, and its half width shrinks from
  // 1 to 0.7.
  EXPECT_NEAR(melted.y, 1.5f * 0.35f, 1e-5f);
  EXPECT_NEAR(widest, 0.7f, 1e-5f);
  const float partly[] = {35};
  const eng::Vec3 broken = height(mesh->blendedVertices(partly), bottom, widest);
  EXPECT_GT(broken.y, melted.y);
  EXPECT_LT(broken.y, 1.5f);

  p.melt = false;
  EXPECT_EQ(eng::buildPrimitive(p)->blendShapeCount(), 0);
}

TEST(PrimitiveMesh, WakingPutsTheSharedMeshOnTheNode) {
  EngineFixture f;
  LogCapture log;
  std::string error;
  const auto prefab = eng::parsePrefab(R"({"children": [
      {"name": "plain", "components": [{"type": "PrimitiveMesh", "shape": "cylinder",
                                        "size": [0.5, 1, 0.5]}]},
      {"name": "filtered", "components": [{"type": "MeshFilter"},
          {"type": "PrimitiveMesh", "shape": "cylinder", "size": [0.5, 1, 0.5]}]},
      {"name": "blue", "components": [{"type": "PrimitiveMesh", "shape": "cylinder",
                                       "size": [0.5, 1, 0.5], "color": [0, 0, 1, 1]}]},
      {"name": "ice", "components": [{"type": "SkinnedMeshRenderer"},
          {"type": "PrimitiveMesh", "shape": "box", "melt": true}]},
      {"name": "hidden", "active": false, "components": [{"type": "PrimitiveMesh"}]},
      {"name": "fine", "components": [{"type": "PrimitiveMesh", "shape": "sphere",
                                       "segments": 500}]}]})",
                                       &error);
  ASSERT_NE(prefab, nullptr) << error;
  eng::Node* root = f.engine.instantiate(prefab->root());
  // Gives null both for a node without a MeshFilter and for a filter without a mesh. Children are
  // addressed by their order in the JSON above, so inserting one shifts the numbers below.
  auto meshOf = [&](int child) {
    const auto* filter = root->child(child)->getComponent<eng::MeshFilter>();
    return filter ? filter->mesh : nullptr;
  };
  const auto mesh = meshOf(0);
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->name, "cylinder");
  EXPECT_EQ(meshOf(1), mesh) << "equal parameters share one mesh";
  // Two components are the two listed in the JSON; a third would mean that waking had added a
  // second MeshFilter.
  EXPECT_EQ(root->child(1)->components().size(), 2u) << "the node's own MeshFilter is used";
  EXPECT_NE(meshOf(2), mesh) << "another colour is another mesh";

  const auto* skinned = root->child(3)->getComponent<eng::SkinnedMeshRenderer>();
  ASSERT_NE(skinned->mesh, nullptr) << "the ice block's renderer gets the mesh to melt";
  EXPECT_EQ(skinned->mesh->blendShapeCount(), 1);

  EXPECT_EQ(meshOf(4), nullptr) << "built when the node first wakes";
  root->child(4)->setActive(true);
  EXPECT_NE(meshOf(4), nullptr);

  ASSERT_NE(meshOf(5), nullptr);
  eng::PrimitiveParams most;
  most.shape = PrimitiveShape::Sphere;
  most.segments = eng::kMaxSegments;
  // 500 segments are cut down to kMaxSegments, shown by the vertex count matching a sphere built
  // at that limit.
  EXPECT_EQ(meshOf(5)->vertices.size(), eng::buildPrimitive(most)->vertices.size());
  // Exactly one warning for the whole prefab, so the other children must load and wake without
  // any. Fatal, because the next line reads entry 0.
  ASSERT_EQ(log.of(eng::LogLevel::Warn).size(), 1u);
  EXPECT_NE(log.of(eng::LogLevel::Warn)[0].find("'fine': 500 segments"), std::string::npos)
      << log.of(eng::LogLevel::Warn)[0];
}

TEST(PrimitiveMesh, SharedMeshLivesWhileANodeShowsIt) {
  eng::PrimitiveParams p;
  p.shape = PrimitiveShape::Torus;
  p.size = {0.3f, 0.5f, 0.06f};
  auto first = eng::PrimitiveMesh::sharedMesh(p);
  EXPECT_EQ(eng::PrimitiveMesh::sharedMesh(p), first);
  // Saved before the reset empties the pointer. The rebuilt mesh is compared by count and not by
  // address, since a new allocation may land where the old one was.
  const size_t vertices = first->vertices.size();
  first.reset();
  const auto again = eng::PrimitiveMesh::sharedMesh(p);
  ASSERT_NE(again, nullptr) << "rebuilt once the last holder let go";
  EXPECT_EQ(again->vertices.size(), vertices);
}

TEST(PrimitiveMesh, UnknownShapeNameIsRefusedWhenTheContentLoads) {
  EngineFixture f;
  std::string error;
  EXPECT_EQ(eng::parsePrefab(R"({"components": [{"type": "PrimitiveMesh", "shape": "cylindre"}]})",
                             &error),
            nullptr);
  // The message must name the component and field and list the accepted names, so that a typo in
  // content can be found from the error alone.
  EXPECT_NE(error.find("(PrimitiveMesh).shape: expected a shape name, one of box, roundedBox"),
            std::string::npos)
      << error;
  // A number is refused too, and not taken as an index into the shapes.
  EXPECT_EQ(eng::parsePrefab(R"({"components": [{"type": "PrimitiveMesh", "shape": 2}]})", &error),
            nullptr);
}
