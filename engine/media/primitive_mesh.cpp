/*
 * Gives nodes built-in solids and keeps one mesh per distinct set of parameters while it is in
 * use. On waking, a component turns its fields into parameters, asks sharedMesh() for the mesh and
 * hands that same object to the node's renderable components. The cache is shared by all
 * components and holds no mesh alive itself.
 */
#include "engine/media/primitive_mesh.h"

#include <map>
#include <tuple>

#include "engine/log.h"
#include "engine/media/mesh_renderer.h"
#include "engine/node.h"

namespace eng {

namespace {

using CacheKey = std::tuple<int, float, float, float, int, float, float, float, float, bool>;

// A parameter left out here would let different solids share whichever mesh was built first.
// Values are compared exactly and segments go in as written, so 64 and 70 make two entries.
CacheKey keyOf(const PrimitiveParams& p) {
  return {static_cast<int>(p.shape),
          p.size.x,
          p.size.y,
          p.size.z,
          p.segments,
          p.color.x,
          p.color.y,
          p.color.z,
          p.color.w,
          p.melt};
}

/// Weak, so a mesh no node shows any more is freed; the entry is refilled when next asked for.
std::map<CacheKey, std::weak_ptr<const Mesh>>& cache() {
  static std::map<CacheKey, std::weak_ptr<const Mesh>> meshes;
  return meshes;
}

}  // namespace

bool FieldCodec<PrimitiveShape>::decode(const FieldValue& v, PrimitiveShape& out,
                                        std::string* why) {
  const auto* name = std::get_if<std::string>(&v.value);
  // `name` is null when the value is not text, which is refused like an unknown name.
  if (name && primitiveShapeFromName(*name, out)) return true;
  if (why) *why = std::string("expected a shape name, one of ") + primitiveShapeNames();
  return false;
}

const TypeInfo& PrimitiveMesh::Type() {
  static const TypeInfo type = describe<PrimitiveMesh>("PrimitiveMesh")
                                   .field("shape", &PrimitiveMesh::shape)
                                   .field("size", &PrimitiveMesh::size)
                                   .field("segments", &PrimitiveMesh::segments)
                                   .field("color", &PrimitiveMesh::color)
                                   .field("melt", &PrimitiveMesh::melt);
  return type;
}

AssetRef<Mesh> PrimitiveMesh::sharedMesh(const PrimitiveParams& params) {
  // A new key inserts an empty weak pointer. Its lock() gives null just as an expired one does, so
  // first use and refill take the same path.
  std::weak_ptr<const Mesh>& entry = cache()[keyOf(params)];
  AssetRef<Mesh> mesh = entry.lock();
  if (!mesh) {
    mesh = buildPrimitive(params);
    entry = mesh;
  }
  return mesh;
}

void PrimitiveMesh::awake() {
  if (segments < kMinSegments || segments > kMaxSegments)
    Log::warn("PrimitiveMesh on '" + node().name + "': " + std::to_string(segments) +
              " segments, kept within " + std::to_string(kMinSegments) + ".." +
              std::to_string(kMaxSegments));
  const AssetRef<Mesh> mesh = sharedMesh(params());
  auto* filter = node().getComponent<MeshFilter>();
  if (!filter) filter = node().addComponent<MeshFilter>();
  // A mesh already on the filter is replaced, while a skinned renderer keeps the one it has.
  filter->mesh = mesh;
  if (auto* skinned = node().getComponent<SkinnedMeshRenderer>(); skinned && !skinned->mesh)
    skinned->mesh = mesh;
}

}  // namespace eng
