#pragma once
// The components that put a mesh on screen. A MeshFilter names the node's mesh; a MeshRenderer
// draws it with one material per submesh (the last material serves any submesh beyond the
// list). A SkinnedMeshRenderer carries its own mesh and mixes its blend shapes in by weight.
//
// Materials belong to their renderer: changing one (a shelf top fading to see-through) changes
// that node only, never another node showing the same mesh.

#include <tuple>
#include <vector>

#include "engine/component.h"
#include "engine/media/mesh.h"
#include "engine/media/texture.h"

namespace eng {

struct Material {
  Color color{1, 1, 1, 1};
  bool transparent = false;   ///< drawn blended by its alpha, after the opaque meshes
  AssetRef<Texture> texture;  ///< none: the colour alone
  static constexpr auto kMembers =
      std::tuple{member("color", &Material::color), member("transparent", &Material::transparent),
                 member("texture", &Material::texture)};
};

// A material in content is [colour, transparent, texture]; the texture is an asset reference
// the content loader resolves.
template <>
struct RefTraits<Material> {
  static RefTarget target() { return {RefTarget::AssetRef, nullptr, Texture::kAssetKind}; }
  static bool isList() { return false; }
  static void remap(Material&, const RefRemap&) {}
};

class MeshFilter final : public ComponentOf<MeshFilter> {
 public:
  static const TypeInfo& Type();
  AssetRef<Mesh> mesh;
};

class MeshRenderer final : public ComponentOf<MeshRenderer> {
 public:
  static const TypeInfo& Type();
  std::vector<Material> materials;

  /// The material submesh `index` is drawn with; null when there are none.
  Material* materialFor(int index);
};

class SkinnedMeshRenderer : public ComponentOf<SkinnedMeshRenderer> {
 public:
  static const TypeInfo& Type();
  AssetRef<Mesh> mesh;
  std::vector<Material> materials;

  /// Weight 0..100 of blend shape `index` (values beyond are clamped); an index the mesh does
  /// not have is reported and ignored.
  void setBlendShapeWeight(int index, float weight);
  /// 0 for a blend shape never set or not on the mesh.
  float blendShapeWeight(int index) const;
  /// The mesh's vertices as they look with the current weights.
  std::vector<Vertex> blendedVertices() const;

 private:
  std::vector<float> weights_;
};

}  // namespace eng
