#pragma once
// GPU buffers of the meshes on screen. A mesh shown by MeshFilters is uploaded once, on first
// draw, and kept while the asset lives (held weakly, like textures). A SkinnedMeshRenderer gets
// buffers of its own, because its vertices are its mesh mixed with its own blend-shape weights;
// they are re-uploaded only when those weights (or its mesh) change. All submeshes share one
// index buffer; each draws its own range. GL objects belong to the context current at use;
// call clear() with it current before the context goes.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/media/mesh.h"
#include "engine/object.h"
#include "platform/sdl/gl_api.h"

namespace eng {
class SkinnedMeshRenderer;
}

namespace sdl::gl {

struct GpuMesh {
  struct Range {
    GLsizei first = 0;  ///< index of the submesh's first index in the shared buffer
    GLsizei count = 0;
  };
  GLuint vao = 0, vertices = 0, indices = 0;
  std::vector<Range> submeshes;

  /// Draws `instances` of submesh `index` (its range must exist) with the bound program and
  /// vertex array (`vao`, whose per-instance attributes the caller has pointed at their data).
  void draw(int index, GLsizei instances) const;
};

class MeshCache {
 public:
  /// Buffers of a shared mesh; null for an empty or broken mesh (reported once).
  const GpuMesh* get(const eng::AssetRef<eng::Mesh>& mesh);
  /// Buffers of a skinned renderer's blended mesh; null when it has no drawable mesh.
  const GpuMesh* get(const eng::SkinnedMeshRenderer& renderer);
  /// Drops buffers of meshes and renderers that are gone.
  void sweep();
  void clear();

 private:
  struct Shared {
    std::weak_ptr<const eng::Mesh> asset;
    GpuMesh gpu;
    bool broken = false;
  };
  struct Skinned {
    std::weak_ptr<const eng::Mesh> asset;
    std::vector<float> weights;
    GpuMesh gpu;
  };
  struct IdHash {
    size_t operator()(eng::ObjectId id) const {
      // 64 bits wide also where size_t is 32 (WebAssembly).
      return std::hash<std::uint64_t>{}((static_cast<std::uint64_t>(id.generation) << 32) ^
                                        id.slot);
    }
  };
  std::unordered_map<const eng::Mesh*, Shared> shared_;
  std::unordered_map<eng::ObjectId, Skinned, IdHash> skinned_;
};

}  // namespace sdl::gl
