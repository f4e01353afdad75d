#pragma once
// Triangle mesh data: one vertex list shared by several submeshes (index lists of triangles, one
// material each), and optional blend shapes (per-vertex offsets a skinned renderer mixes in by
// weight). Meshes are built in code from arrays, or by the content loader; a renderer holds
// them as AssetRef<Mesh>, so a built mesh is not changed once handed out.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/asset.h"
#include "engine/math.h"

namespace eng {

struct Vertex {
  Vec3 position{0};
  Vec3 normal{0, 1, 0};
  Vec2 uv{0};
  Color color{1, 1, 1, 1};
};

/// Offsets from the base mesh at full weight (100), one per vertex.
struct BlendShape {
  std::string name;
  std::vector<Vec3> positionDeltas;
  std::vector<Vec3> normalDeltas;  ///< empty, or one per vertex
};

class Mesh : public Asset {
 public:
  static constexpr AssetKind kAssetKind = AssetKind::Mesh;
  AssetKind kind() const override { return kAssetKind; }

  std::string name;
  std::vector<Vertex> vertices;
  /// Each a list of vertex indices, three per triangle. A triangle faces the side from which its
  /// corners run clockwise (in the engine's left-handed frame, cross(b - a, c - a) points that
  /// way), as the primitive shapes' do: only that side is drawn, unless the mesh is double-sided
  /// or its material see-through.
  std::vector<std::vector<std::uint32_t>> submeshes;
  std::vector<BlendShape> blendShapes;
  /// Both sides of every triangle are drawn: a mesh that is seen from inside, such as an open
  /// one (a tray, a wall seen from the back).
  bool doubleSided = false;

  int submeshCount() const { return static_cast<int>(submeshes.size()); }
  int blendShapeCount() const { return static_cast<int>(blendShapes.size()); }

  /// Empty when the mesh is sound; otherwise what is wrong with it (an index past the
  /// vertices, a submesh that is not whole triangles, a blend shape of the wrong length).
  std::string problem() const;

  /// The axis-aligned box around the vertices ({0,0} for an empty mesh).
  Vec3 boundsMin() const { return boundsMin_; }
  Vec3 boundsMax() const { return boundsMax_; }
  void recalculateBounds();

  /// A copy with the same vertices and only submesh `index` (null when there is no such
  /// submesh); blend shapes are kept.
  std::shared_ptr<Mesh> withOnlySubmesh(int index, std::string newName) const;

  /// The vertices with the blend shapes mixed in: weight w (0..100) adds w/100 of its deltas.
  /// Missing weights count as 0; weights beyond the blend shapes are ignored.
  std::vector<Vertex> blendedVertices(std::span<const float> weights) const;

 private:
  Vec3 boundsMin_{0};
  Vec3 boundsMax_{0};
};

}  // namespace eng
