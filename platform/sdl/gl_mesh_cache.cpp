/*
 * Builds GPU buffers for meshes on first request and hands out pointers to them. Both get()
 * overloads compare a weak reference with the mesh asked for, so an entry whose mesh has been
 * replaced is rebuilt, while an unchanged one costs no upload. Skinned entries also remember the
 * weights last uploaded. GpuMesh has no destructor, so sweep() and clear() must release its GL
 * objects before an entry goes.
 */
#include "platform/sdl/gl_mesh_cache.h"

#include <cstddef>

#include "engine/log.h"
#include "engine/media/mesh_renderer.h"
#include "engine/node.h"
#include "platform/sdl/gl_shaders.h"

namespace sdl::gl {

// The vertex buffer is the engine's vertex array as it stands in memory.
static_assert(sizeof(eng::Vertex) == 12 * sizeof(float));

namespace {

// Resetting the struct lets an entry be filled again. A fresh entry passes through here too:
// glDeleteBuffers ignores its zero names.
void release(GpuMesh& gpu) {
  if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
  const GLuint buffers[] = {gpu.vertices, gpu.indices};
  glDeleteBuffers(2, buffers);
  gpu = {};
}

void uploadVertices(GpuMesh& gpu, const std::vector<eng::Vertex>& vertices, GLenum usage) {
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(eng::Vertex)),
               vertices.data(), usage);
}

/// Buffers for `mesh` with `vertices` (its own, or blended from them).
GpuMesh build(const eng::Mesh& mesh, const std::vector<eng::Vertex>& vertices, GLenum usage) {
  GpuMesh gpu;
  glGenVertexArrays(1, &gpu.vao);
  glBindVertexArray(gpu.vao);
  glGenBuffers(1, &gpu.vertices);
  glGenBuffers(1, &gpu.indices);
  // Must come before the attribute pointers below, which record the buffer bound to
  // GL_ARRAY_BUFFER when they are set.
  uploadVertices(gpu, vertices, usage);
  const auto attribute = [](Attribute at, GLint size, size_t offset) {
    glEnableVertexAttribArray(at);
    glVertexAttribPointer(at, size, GL_FLOAT, GL_FALSE, sizeof(eng::Vertex),
                          reinterpret_cast<const void*>(offset));
  };
  attribute(kPosition, 3, offsetof(eng::Vertex, position));
  attribute(kNormal, 3, offsetof(eng::Vertex, normal));
  attribute(kUv, 2, offsetof(eng::Vertex, uv));
  attribute(kColor, 4, offsetof(eng::Vertex, color));
  // One value per instance; where from is set for each draw.
  for (GLuint at = kModel; at <= kRoom; ++at) {
    glEnableVertexAttribArray(at);
    glVertexAttribDivisor(at, 1);
  }
  std::vector<std::uint32_t> all;
  for (const auto& submesh : mesh.submeshes) {
    // The range is taken before its indices are appended: submeshes of 6 and 3 indices get {0, 6}
    // and {6, 3}.
    gpu.submeshes.push_back(
        {static_cast<GLsizei>(all.size()), static_cast<GLsizei>(submesh.size())});
    all.insert(all.end(), submesh.begin(), submesh.end());
  }
  // The vertex array records this binding, so it has to be made while that array is bound;
  // unbinding afterwards keeps later index buffer bindings out of it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(std::uint32_t)),
               all.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  return gpu;
}

/// Empty when the mesh can be drawn (an empty mesh simply draws nothing); else why not.
std::string undrawable(const eng::Mesh& mesh) { return mesh.problem(); }

}  // namespace

void GpuMesh::draw(int index, GLsizei instances) const {
  const Range& r = submeshes[static_cast<size_t>(index)];
  if (r.count == 0 || instances <= 0) return;
  // The offset is in bytes: a range starting at index 6 begins 24 bytes in.
  glDrawElementsInstanced(
      GL_TRIANGLES, r.count, GL_UNSIGNED_INT,
      reinterpret_cast<const void*>(static_cast<size_t>(r.first) * sizeof(std::uint32_t)),
      instances);
}

const GpuMesh* MeshCache::get(const eng::AssetRef<eng::Mesh>& mesh) {
  if (!mesh) return nullptr;
  Shared& entry = shared_[mesh.get()];
  if (entry.asset.lock() != mesh) {  // new, or a new asset where a freed one was
    release(entry.gpu);
    entry.asset = mesh;
    entry.broken = false;
    if (const std::string why = undrawable(*mesh); !why.empty()) {
      // The flag stays until the asset changes, so the warning is logged once rather than on each
      // call.
      entry.broken = true;
      eng::Log::warn("Mesh '" + mesh->name + "' (" + mesh->path + ") is not drawn: " + why);
    } else {
      entry.gpu = build(*mesh, mesh->vertices, GL_STATIC_DRAW);
    }
  }
  // The pointer survives later insertions, as unordered_map does not move its elements, but not a
  // sweep() that drops the entry or a clear().
  return entry.broken ? nullptr : &entry.gpu;
}

const GpuMesh* MeshCache::get(const eng::SkinnedMeshRenderer& renderer) {
  const eng::AssetRef<eng::Mesh>& mesh = renderer.mesh;
  if (!mesh || !undrawable(*mesh).empty()) return nullptr;
  Skinned& entry = skinned_[renderer.id()];
  // The weights are compared in place, so an unchanged skinned mesh costs no allocation.
  const auto count = static_cast<size_t>(mesh->blendShapeCount());
  // A new entry has no weights, which already match a mesh without blend shapes; the separate mesh
  // check below still makes it build.
  bool sameWeights = entry.weights.size() == count;
  for (size_t i = 0; sameWeights && i < count; ++i)
    sameWeights = entry.weights[i] == renderer.blendShapeWeight(static_cast<int>(i));
  const bool sameMesh = entry.asset.lock() == mesh;
  if (sameMesh && sameWeights) return &entry.gpu;
  entry.weights.resize(count);
  for (size_t i = 0; i < count; ++i)
    entry.weights[i] = renderer.blendShapeWeight(static_cast<int>(i));
  if (!sameMesh) {
    release(entry.gpu);
    entry.asset = mesh;
    entry.gpu = build(*mesh, renderer.blendedVertices(), GL_DYNAMIC_DRAW);
  } else {
    // The buffer keeps its name, so the vertex array's pointers and the index buffer stay valid.
    uploadVertices(entry.gpu, renderer.blendedVertices(), GL_DYNAMIC_DRAW);
  }
  return &entry.gpu;
}

void MeshCache::sweep() {
  for (auto it = shared_.begin(); it != shared_.end();) {
    if (!it->second.asset.expired()) {
      ++it;
      continue;
    }
    release(it->second.gpu);
    it = shared_.erase(it);
  }
  for (auto it = skinned_.begin(); it != skinned_.end();) {
    // Losing either the renderer or its mesh is enough to drop the entry.
    if (eng::Object::find(it->first) && !it->second.asset.expired()) {
      ++it;
      continue;
    }
    release(it->second.gpu);
    it = skinned_.erase(it);
  }
}

void MeshCache::clear() {
  for (auto& [key, entry] : shared_) release(entry.gpu);
  for (auto& [key, entry] : skinned_) release(entry.gpu);
  shared_.clear();
  skinned_.clear();
}

}  // namespace sdl::gl
