#pragma once
// Simple solids built in code, for content made without modelling tools: the closets, storages,
// items and baskets are put together from these.
//
// Every shape is centred on the origin and fills the box of `size` exactly (its bounds are
// ±size / 2); round shapes are stretched to fit, so a sphere of size (1, 1.4, 1) is an egg.
// Axes: cylinders, cones and capsules stand along y (a cone's point is at +y); a torus lies in
// the x-y plane with its hole along z (size.x, size.y: outer diameters; size.z: tube thickness),
// which is how a chain link faces the camera. A frame is the outline of a rounded rectangle, flat
// in the x-z plane and facing up (+y): size.x by size.z outside, a band size.y wide, with no
// height of its own (its bounds are 0 in y), drawn from both sides. `segments` is the number of
// steps around a round shape (rounded to a multiple of 4 for the rounded box, capsule and frame,
// whose corners are quarter circles); the mesh has one submesh and every vertex the given colour.
// Triangles face outwards. A rounded box (and a capsule that is not round across x and z) has no
// flat top or bottom: it is open there, so the baskets built of it are trays with their items
// showing, and it is double-sided, its inside showing through the openings.
//
// The optional blend shape 0, "melt", moves every vertex towards a squat puddle: at full weight
// the shape keeps its bottom (lowest y), is 35 % as tall and 70 % as wide and deep, as a block
// of ice does as it is broken away.

#include <memory>
#include <string_view>

#include "engine/math.h"
#include "engine/media/mesh.h"

namespace eng {

enum class PrimitiveShape { Box, RoundedBox, Cylinder, Cone, Sphere, Capsule, Torus, Frame };

/// The name content uses for a shape ("box", "roundedBox", "cylinder", "cone", "sphere",
/// "capsule", "torus", "frame").
std::string_view primitiveShapeName(PrimitiveShape shape);
/// The shape of that name; false for any other text.
bool primitiveShapeFromName(std::string_view name, PrimitiveShape& out);
/// The names, comma separated, for messages.
const char* primitiveShapeNames();

struct PrimitiveParams {
  PrimitiveShape shape = PrimitiveShape::Box;
  Vec3 size{1};
  int segments = 16;
  Color color{1, 1, 1, 1};
  bool melt = false;
  bool operator==(const PrimitiveParams&) const = default;
};

/// The fewest and most steps around a round shape; buildPrimitive keeps `segments` within them.
inline constexpr int kMinSegments = 3;
inline constexpr int kMaxSegments = 64;

/// A new mesh of the shape, named for it ("cylinder", "box", ...), with its bounds computed.
std::shared_ptr<Mesh> buildPrimitive(const PrimitiveParams& params);

}  // namespace eng
