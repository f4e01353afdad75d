#include "engine/media/primitive_shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>
#include <vector>

namespace eng {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
/// Edge radius of a rounded box, as a share of its smallest side.
constexpr float kRoundness = 0.2f;
/// The melted shape: share of the height and of the width kept at full weight.
constexpr float kMeltHeight = 0.35f;
constexpr float kMeltWidth = 0.7f;

struct NamedShape {
  PrimitiveShape shape;
  std::string_view name;
};
constexpr std::array<NamedShape, 8> kNames{{{PrimitiveShape::Box, "box"},
                                            {PrimitiveShape::RoundedBox, "roundedBox"},
                                            {PrimitiveShape::Cylinder, "cylinder"},
                                            {PrimitiveShape::Cone, "cone"},
                                            {PrimitiveShape::Sphere, "sphere"},
                                            {PrimitiveShape::Capsule, "capsule"},
                                            {PrimitiveShape::Torus, "torus"},
                                            {PrimitiveShape::Frame, "frame"}}};

Vec3 safeNormalize(Vec3 v, Vec3 fallback) {
  // A shape with a zero side can produce a zero normal, and dividing by its length would put NaN
  // into the mesh.
  const float length = glm::length(v);
  return length > 1e-8f ? v / length : fallback;
}

/// Collects vertices and triangles. Triangles are wound so that, in the engine's left-handed
/// frame, they run clockwise seen from outside: cross(b - a, c - a) points along the normals.
class Builder {
 public:
  Builder(std::shared_ptr<Mesh> mesh, Color color) : mesh_(std::move(mesh)), color_(color) {
    mesh_->submeshes.emplace_back();
  }

  std::uint32_t vertex(Vec3 position, Vec3 normal, Vec2 uv) {
    mesh_->vertices.push_back({position, normal, uv, color_});
    return static_cast<std::uint32_t>(mesh_->vertices.size() - 1);
  }

  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const auto& v = mesh_->vertices;
    const Vec3 facing = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
    // A negative dot product means the face looks against its normals. On the +x face of a box
    // with half size 1, corners (1, -1, -1), (1, -1, 1), (1, 1, 1) give the cross product (-4, 0,
    // 0) against a normal sum of (3, 0, 0), so b and c change places. A triangle without area
    // gives 0 and is kept as it is.
    if (glm::dot(facing, v[a].normal + v[b].normal + v[c].normal) < 0) std::swap(b, c);
    mesh_->submeshes[0].insert(mesh_->submeshes[0].end(), {a, b, c});
  }

  // The corners must follow the rim, as the quad is cut along a-c. Each half is wound on its own,
  // so one that collapses at a pole or tip does not disturb the other.
  void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    triangle(a, b, c);
    triangle(a, c, d);
  }

  /// Joins a grid of `rows` x `columns` vertices laid out row by row from `first`; with `wrap`
  /// the last column is joined to the first.
  void grid(std::uint32_t first, int rows, int columns, bool wrap) {
    // Without wrap a round shape has to repeat its first column at the end; that lets u reach 1 at
    // the seam instead of jumping back to 0.
    const int across = wrap ? columns : columns - 1;
    for (int r = 0; r + 1 < rows; ++r)
      for (int c = 0; c < across; ++c) {
        const int next = (c + 1) % columns;
        quad(first + r * columns + c, first + (r + 1) * columns + c,
             first + (r + 1) * columns + next, first + r * columns + next);
      }
  }

 private:
  std::shared_ptr<Mesh> mesh_;
  Color color_;
};

void box(Builder& b, Vec3 h) {
  // Each face: its normal and the two axes across it.
  const std::array<std::array<Vec3, 3>, 6> faces{{{Vec3(1, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0)},
                                                  {Vec3(-1, 0, 0), Vec3(0, 0, -1), Vec3(0, 1, 0)},
                                                  {Vec3(0, 1, 0), Vec3(1, 0, 0), Vec3(0, 0, 1)},
                                                  {Vec3(0, -1, 0), Vec3(1, 0, 0), Vec3(0, 0, -1)},
                                                  {Vec3(0, 0, 1), Vec3(-1, 0, 0), Vec3(0, 1, 0)},
                                                  {Vec3(0, 0, -1), Vec3(1, 0, 0), Vec3(0, 1, 0)}}};
  // Four vertices per face, 24 in all: corners are not shared, so each face keeps a flat normal
  // and its own full texture square.
  for (const auto& [n, u, v] : faces) {
    std::array<std::uint32_t, 4> corner;
    const std::array<Vec2, 4> uv{Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)};
    for (int i = 0; i < 4; ++i) {
      const Vec3 p = n + u * (uv[i].x * 2 - 1) + v * (uv[i].y * 2 - 1);
      corner[i] = b.vertex(p * h, n, uv[i]);
    }
    b.quad(corner[0], corner[1], corner[2], corner[3]);
  }
}

/// A box whose edges and corners are quarter circles of `radius`: a sphere cut in eight and
/// pulled apart, the gaps between the pieces being the flat sides. The flat top and bottom are
/// left open; true when they have any size (they do, unless the shape is round across x or z).
bool roundedBox(Builder& b, Vec3 h, float radius, int segments) {
  const int n = std::max(1, segments / 4);  // steps per quarter circle
  // Each quarter has n + 1 vertices so that neighbours both own the angle where they meet. 16
  // segments give n = 4, 20 columns and 10 rows.
  const int columns = 4 * (n + 1), rows = 2 * (n + 1);
  const Vec3 inner = glm::max(h - radius, Vec3(0));
  std::vector<std::uint32_t> ids;
  for (int r = 0; r < rows; ++r) {
    const int half = r / (n + 1);  // 0: upper, 1: lower
    // With n = 4, row 4 is 4/4 of the upper half and row 5 is 0/4 of the lower: both are 90
    // degrees, and only the sign of inner.y separates them, which stretches the upright sides
    // between them.
    const float theta = (static_cast<float>(half) + static_cast<float>(r % (n + 1)) / n) * kPi / 2;
    for (int c = 0; c < columns; ++c) {
      const int quarter = c / (n + 1);
      const float phi =
          (static_cast<float>(quarter) + static_cast<float>(c % (n + 1)) / n) * kPi / 2;
      const Vec3 normal(std::sin(theta) * std::cos(phi), std::cos(theta),
                        std::sin(theta) * std::sin(phi));
      // Taken from the quarter rather than from the sine and cosine, which are zero or rounded to
      // either side of it where quarters meet.
      const Vec3 sign(quarter == 0 || quarter == 3 ? 1 : -1, half == 0 ? 1 : -1,
                      quarter < 2 ? 1 : -1);
      const Vec2 uv(static_cast<float>(c) / (columns - 1), 1 - static_cast<float>(r) / (rows - 1));
      ids.push_back(b.vertex(sign * inner + normal * radius, normal, uv));
    }
  }
  b.grid(ids.front(), rows, columns, true);
  // A top without width or depth has closed to a line or point. A capsule of half size (0.5, 1,
  // 0.5) has radius 0.5 and inner (0, 0.5, 0), so nothing is open.
  return inner.x > 0 && inner.z > 0;
}

/// The band between a rounded rectangle of half size (h.x, h.z) and one `band` smaller on every
/// side, flat at y = 0: around each corner the outer edge is a quarter circle of `radius` and the
/// inner one the quarter circle of the same centre, `band` less (a sharp corner once that is 0).
void frame(Builder& b, Vec3 h, float band, float radius, int segments) {
  const int n = std::max(1, segments / 4);  // steps per quarter circle
  const Vec3 up(0, 1, 0);
  const float inner = std::max(radius - band, 0.0f);
  std::vector<std::uint32_t> ring;  // outer and inner vertex of each step, around the frame
  for (int quarter = 0; quarter < 4; ++quarter) {
    const Vec3 sign(quarter == 0 || quarter == 3 ? 1 : -1, 0, quarter < 2 ? 1 : -1);
    const Vec3 centre = sign * glm::max(h - radius, Vec3(0));
    for (int i = 0; i <= n; ++i) {
      const float phi = (static_cast<float>(quarter) + static_cast<float>(i) / n) * kPi / 2;
      const Vec3 out(std::cos(phi), 0, std::sin(phi));
      const Vec3 outer = centre + out * radius, in = centre + out * inner;
      ring.push_back(
          b.vertex(outer, up, Vec2(outer.x / (2 * h.x) + 0.5f, outer.z / (2 * h.z) + 0.5f)));
      ring.push_back(b.vertex(in, up, Vec2(in.x / (2 * h.x) + 0.5f, in.z / (2 * h.z) + 0.5f)));
    }
  }
  const auto steps = static_cast<std::uint32_t>(ring.size() / 2);
  for (std::uint32_t i = 0; i < steps; ++i) {
    const std::uint32_t next = (i + 1) % steps;
    b.quad(ring[2 * i], ring[2 * next], ring[2 * next + 1], ring[2 * i + 1]);
  }
}

void sphere(Builder& b, Vec3 h, int segments) {
  const int rows = std::max(2, segments / 2) + 1, columns = segments + 1;
  // The normal follows unit / h; multiplying through by h.x * h.y * h.z avoids dividing by a zero
  // side. Half sizes (1, 2, 1) give (2, 1, 2), so normals tilt away from the long axis.
  const Vec3 stretch(h.y * h.z, h.x * h.z, h.x * h.y);  // the ellipsoid's normal scale
  std::uint32_t first = 0;
  for (int r = 0; r < rows; ++r) {
    const float theta = kPi * r / (rows - 1);
    for (int c = 0; c < columns; ++c) {
      const float phi = 2 * kPi * c / segments;
      const Vec3 unit(std::sin(theta) * std::cos(phi), std::cos(theta),
                      std::sin(theta) * std::sin(phi));
      const std::uint32_t id =
          b.vertex(unit * h, safeNormalize(unit * stretch, unit),
                   {static_cast<float>(c) / segments, 1 - static_cast<float>(r) / (rows - 1)});
      if (r == 0 && c == 0) first = id;
    }
  }
  b.grid(first, rows, columns, false);
}

/// A flat disc at height y facing `up` (+1) or down (-1).
void cap(Builder& b, Vec3 h, float y, float up, int segments) {
  // The rim gets its own vertices because the side needs other normals at the same points; `up`
  // also decides the winding, through the normal.
  const Vec3 n(0, up, 0);
  const std::uint32_t centre = b.vertex({0, y, 0}, n, {0.5f, 0.5f});
  std::uint32_t previous = 0;
  for (int c = 0; c <= segments; ++c) {
    const float phi = 2 * kPi * c / segments;
    const std::uint32_t id = b.vertex({h.x * std::cos(phi), y, h.z * std::sin(phi)}, n,
                                      {0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
    if (c > 0) b.triangle(centre, previous, id);
    previous = id;
  }
}

void cylinder(Builder& b, Vec3 h, int segments) {
  std::uint32_t first = 0;
  for (int r = 0; r < 2; ++r) {
    const float y = r == 0 ? h.y : -h.y;
    for (int c = 0; c <= segments; ++c) {
      const float phi = 2 * kPi * c / segments;
      const Vec3 unit(std::cos(phi), 0, std::sin(phi));
      // Swapping the half sizes gives the normal of an ellipse: with x 2 and z 1 at 45 degrees it
      // is about (0.45, 0, 0.89), leaning to the flatter z side.
      const std::uint32_t id =
          b.vertex({h.x * unit.x, y, h.z * unit.z}, safeNormalize(unit * Vec3(h.z, 0, h.x), unit),
                   {static_cast<float>(c) / segments, r == 0 ? 1.0f : 0.0f});
      if (r == 0 && c == 0) first = id;
    }
  }
  b.grid(first, 2, segments + 1, false);
  cap(b, h, h.y, 1, segments);
  cap(b, h, -h.y, -1, segments);
}

void cone(Builder& b, Vec3 h, int segments) {
  std::uint32_t first = 0;
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c <= segments; ++c) {
      const float phi = 2 * kPi * c / segments;
      const float cosPhi = std::cos(phi), sinPhi = std::sin(phi);
      // Perpendicular to the slope from tip to rim: with half sizes of 1 and phi 0 it is (2, 1, 0)
      // before scaling, the slope is (1, -2, 0), and their dot product is 0.
      const Vec3 normal =
          safeNormalize({2 * h.y * h.z * cosPhi, h.x * h.z, 2 * h.x * h.y * sinPhi}, Vec3(0, 1, 0));
      const Vec3 p = r == 0 ? Vec3(0, h.y, 0) : Vec3(h.x * cosPhi, -h.y, h.z * sinPhi);
      const std::uint32_t id =
          b.vertex(p, normal, {static_cast<float>(c) / segments, r == 0 ? 1.0f : 0.0f});
      if (r == 0 && c == 0) first = id;
    }
  }
  b.grid(first, 2, segments + 1, false);
  cap(b, h, -h.y, -1, segments);
}

void torus(Builder& b, Vec3 h, int segments) {
  const float tube = h.z;
  // The line the tube's centre follows: half sizes (1, 1.5, 0.25) give radii 0.75 and 1.25, so the
  // tube's outer edge ends at 1 and 1.5.
  const Vec2 ring(std::max(h.x - tube, 0.0f), std::max(h.y - tube, 0.0f));
  const int around = std::max(kMinSegments, segments / 2);
  std::uint32_t first = 0;
  for (int r = 0; r <= segments; ++r) {
    const float theta = 2 * kPi * r / segments;
    const Vec3 centre(ring.x * std::cos(theta), ring.y * std::sin(theta), 0);
    const Vec3 out = safeNormalize({ring.y * std::cos(theta), ring.x * std::sin(theta), 0},
                                   Vec3(std::cos(theta), std::sin(theta), 0));
    for (int c = 0; c <= around; ++c) {
      const float phi = 2 * kPi * c / around;
      const Vec3 normal = out * std::cos(phi) + Vec3(0, 0, std::sin(phi));
      const std::uint32_t id =
          b.vertex(centre + normal * tube, normal,
                   {static_cast<float>(r) / segments, static_cast<float>(c) / around});
      if (r == 0 && c == 0) first = id;
    }
  }
  b.grid(first, segments + 1, around + 1, false);
}

// Must run after the last vertex is added, since a delta belongs to the vertex of the same index.
// For a cube of size 2 the corner (1, 1, 1) goes to (0.7, -0.3, 0.7), stored as the delta (-0.3,
// -1.3, -0.3).
void addMelt(Mesh& mesh, float bottom) {
  BlendShape melt;
  melt.name = "melt";
  melt.positionDeltas.reserve(mesh.vertices.size());
  for (const Vertex& v : mesh.vertices) {
    const Vec3 p = v.position;
    const Vec3 melted(p.x * kMeltWidth, bottom + (p.y - bottom) * kMeltHeight, p.z * kMeltWidth);
    melt.positionDeltas.push_back(melted - p);
  }
  mesh.blendShapes.push_back(std::move(melt));
}

}  // namespace

std::string_view primitiveShapeName(PrimitiveShape shape) {
  for (const NamedShape& n : kNames)
    if (n.shape == shape) return n.name;
  return "box";
}

// The match is exact, case included, and `out` keeps its value when nothing matches.
bool primitiveShapeFromName(std::string_view name, PrimitiveShape& out) {
  for (const NamedShape& n : kNames)
    if (n.name == name) return out = n.shape, true;
  return false;
}

const char* primitiveShapeNames() {
  return "box, roundedBox, cylinder, cone, sphere, capsule, torus, frame";
}

std::shared_ptr<Mesh> buildPrimitive(const PrimitiveParams& params) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = std::string(primitiveShapeName(params.shape));
  const Vec3 h = params.size * 0.5f;
  int segments = std::clamp(params.segments, kMinSegments, kMaxSegments);
  {
    Builder b(mesh, params.color);
    switch (params.shape) {
      case PrimitiveShape::Box:
        box(b, h);
        break;
      // Their open top and bottom show their inside: drawn from both sides.
      case PrimitiveShape::RoundedBox:
        mesh->doubleSided =
            roundedBox(b, h, kRoundness * std::min({params.size.x, params.size.y, params.size.z}),
                       std::max(4, segments));
        break;
      case PrimitiveShape::Capsule:
        mesh->doubleSided = roundedBox(b, h, std::min({h.x, h.y, h.z}), std::max(4, segments));
        break;
      case PrimitiveShape::Cylinder:
        cylinder(b, h, segments);
        break;
      case PrimitiveShape::Cone:
        cone(b, h, segments);
        break;
      case PrimitiveShape::Sphere:
        sphere(b, h, segments);
        break;
      case PrimitiveShape::Torus:
        torus(b, h, segments);
        break;
      // Flat: seen from above or, turned upright, from the front, and never from inside.
      case PrimitiveShape::Frame:
        frame(b, {h.x, 0, h.z}, std::min({params.size.y, h.x, h.z}),
              kRoundness * std::min(params.size.x, params.size.z), std::max(4, segments));
        mesh->doubleSided = true;
        break;
    }
  }
  if (params.melt) addMelt(*mesh, -h.y);
  mesh->recalculateBounds();
  return mesh;
}

}  // namespace eng
