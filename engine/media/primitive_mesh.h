#pragma once
// A PrimitiveMesh gives its node a built-in solid (primitive_shapes.h) as the node's mesh: when
// the component wakes it builds the mesh, or takes the one already built for the same
// parameters, and sets it on the node's MeshFilter (adding one if the node has none) and on a
// SkinnedMeshRenderer of the node that has no mesh yet (the ice block, whose blend shape 0
// shows how broken it is). Drawing needs a MeshRenderer (or the skinned one) beside it; this
// component only supplies the mesh.
//
// In content:
//   {"type": "PrimitiveMesh", "shape": "cylinder", "size": [0.4, 1, 0.4], "segments": 16,
//    "color": [1, 0.8, 0.6, 1], "melt": false}
// `shape` is a name ("box", "roundedBox", "cylinder", "cone", "sphere", "capsule", "torus",
// "frame"); any other text is refused when the content loads. `segments` outside 3..64 is kept
// within them and reported once per component.
//
// Meshes are shared: every PrimitiveMesh with equal parameters shows the same Mesh object,
// which lives as long as some node holds it. Changing the fields after the component has woken
// does not rebuild the mesh.

#include "engine/component.h"
#include "engine/media/mesh.h"
#include "engine/media/primitive_shapes.h"
#include "engine/type_info.h"

namespace eng {

// Shapes are written by name in content, so a typo is caught when the file loads.
template <>
struct FieldCodec<PrimitiveShape> {
  static FieldValue encode(PrimitiveShape shape) { return std::string(primitiveShapeName(shape)); }
  static bool decode(const FieldValue& v, PrimitiveShape& out, std::string* why);
};

class PrimitiveMesh : public ComponentOf<PrimitiveMesh> {
 public:
  static const TypeInfo& Type();

  PrimitiveShape shape = PrimitiveShape::Box;
  Vec3 size{1};
  int segments = 16;
  Color color{1, 1, 1, 1};
  bool melt = false;  ///< adds blend shape 0, "melt"

  PrimitiveParams params() const { return {shape, size, segments, color, melt}; }

  /// The shared mesh of `params`, built on first use.
  static AssetRef<Mesh> sharedMesh(const PrimitiveParams& params);

 protected:
  void awake() override;
};

}  // namespace eng
