/*
 * Describes the mesh components' fields and answers which material or blend weight applies to an
 * index. Weights are held by the skinned renderer and not by the mesh, so nodes sharing a mesh can
 * each deform it differently; the mesh does the mixing on a copy of its vertices.
 */
#include "engine/media/mesh_renderer.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/node.h"

namespace eng {

const TypeInfo& MeshFilter::Type() {
  static const TypeInfo type = describe<MeshFilter>("MeshFilter").field("mesh", &MeshFilter::mesh);
  return type;
}

const TypeInfo& MeshRenderer::Type() {
  static const TypeInfo type =
      describe<MeshRenderer>("MeshRenderer").field("materials", &MeshRenderer::materials);
  return type;
}

Material* MeshRenderer::materialFor(int index) {
  if (materials.empty() || index < 0) return nullptr;
  // With two materials, submesh 5 gets the one at index 1. The pointer leads into `materials` and
  // dangles once that list reallocates.
  return &materials[std::min<size_t>(index, materials.size() - 1)];
}

const TypeInfo& SkinnedMeshRenderer::Type() {
  static const TypeInfo type = describe<SkinnedMeshRenderer>("SkinnedMeshRenderer")
                                   .field("mesh", &SkinnedMeshRenderer::mesh)
                                   .field("materials", &SkinnedMeshRenderer::materials);
  return type;
}

void SkinnedMeshRenderer::setBlendShapeWeight(int index, float weight) {
  if (!mesh || index < 0 || index >= mesh->blendShapeCount()) {
    Log::warn("SkinnedMeshRenderer on '" + node().name + "': no blend shape " +
              std::to_string(index));
    return;
  }
  // Grows only as far as the highest index set and fills gaps with 0: setting shape 2 first gives
  // three weights, the first two 0.
  if (weights_.size() <= static_cast<size_t>(index)) weights_.resize(index + 1, 0);
  weights_[index] = std::clamp(weight, 0.0f, 100.0f);
}

float SkinnedMeshRenderer::blendShapeWeight(int index) const {
  return index >= 0 && static_cast<size_t>(index) < weights_.size() ? weights_[index] : 0;
}

std::vector<Vertex> SkinnedMeshRenderer::blendedVertices() const {
  return mesh ? mesh->blendedVertices(weights_) : std::vector<Vertex>{};
}

}  // namespace eng
