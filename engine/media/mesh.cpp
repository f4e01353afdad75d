/*
 * Checks, measures, copies and deforms a mesh whose submeshes index one shared vertex list. The
 * bounds are stored values, current only if recalculateBounds() has run since the vertices last
 * changed. problem() reports the first fault it meets and alters nothing; withOnlySubmesh() and
 * blendedVertices() work on copies.
 */
#include "engine/media/mesh.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace eng {

std::string Mesh::problem() const {
  const size_t n = vertices.size();
  for (size_t s = 0; s < submeshes.size(); ++s) {
    const auto& indices = submeshes[s];
    if (indices.size() % 3 != 0)
      return "submesh " + std::to_string(s) + " has " + std::to_string(indices.size()) +
             " indices, not whole triangles";
    for (std::uint32_t i : indices)
      if (i >= n)
        return "submesh " + std::to_string(s) + " uses vertex " + std::to_string(i) + " of " +
               std::to_string(n);
  }
  for (const BlendShape& b : blendShapes) {
    if (b.positionDeltas.size() != n || (!b.normalDeltas.empty() && b.normalDeltas.size() != n))
      return "blend shape \"" + b.name + "\" does not have one offset per vertex (" +
             std::to_string(n) + ")";
  }
  return {};
}

void Mesh::recalculateBounds() {
  if (vertices.empty()) {
    boundsMin_ = boundsMax_ = Vec3(0);
    return;
  }
  // Starts from a real vertex; starting from zero would stretch the box of a mesh lying away from
  // the origin.
  boundsMin_ = boundsMax_ = vertices.front().position;
  for (const Vertex& v : vertices) {
    boundsMin_ = glm::min(boundsMin_, v.position);
    boundsMax_ = glm::max(boundsMax_, v.position);
  }
}

std::shared_ptr<Mesh> Mesh::withOnlySubmesh(int index, std::string newName) const {
  if (index < 0 || index >= submeshCount()) return nullptr;
  auto copy = std::make_shared<Mesh>();
  copy->name = std::move(newName);
  // Vertices the submesh does not use are copied too, so its indices and the blend shape offsets
  // fit without renumbering. The copy's bounds therefore span them all.
  copy->vertices = vertices;
  copy->submeshes = {submeshes[index]};
  copy->blendShapes = blendShapes;
  copy->doubleSided = doubleSided;
  copy->recalculateBounds();
  return copy;
}

std::vector<Vertex> Mesh::blendedVertices(std::span<const float> weights) const {
  std::vector<Vertex> out = vertices;
  const size_t shapes = std::min(weights.size(), blendShapes.size());
  bool normalsMoved = false;
  for (size_t s = 0; s < shapes; ++s) {
    // Weight 50 gives 0.5, so an offset of 0.2 moves the vertex by 0.1.
    const float w = weights[s] / 100.0f;
    const BlendShape& b = blendShapes[s];
    if (w == 0 || b.positionDeltas.size() != out.size())
      continue;  // an unsound shape mixes in nothing
    const bool normals = b.normalDeltas.size() == out.size();
    normalsMoved |= normals;
    for (size_t i = 0; i < out.size(); ++i) {
      out[i].position += b.positionDeltas[i] * w;
      if (normals) out[i].normal += b.normalDeltas[i] * w;
    }
  }
  // Adding offsets changes a normal's length, so it is restored once after all shapes are in. A
  // normal that sums to zero is left alone, since normalizing it would divide by zero.
  if (normalsMoved)
    for (Vertex& v : out)
      if (glm::length(v.normal) > 0) v.normal = glm::normalize(v.normal);
  return out;
}

}  // namespace eng
