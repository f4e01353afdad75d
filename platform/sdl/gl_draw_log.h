#pragma once
// A watcher of the renderer's draw calls: told of each one just before it is made, with the GL
// state of the draw current (program, its uViewProjection, blending, depth, culling, winding), so
// it can read whatever else it needs. The window records one frame through it for the bench's
// plain program (platform/sdl/frame_recorder.h); nothing watches while the game plays.

#include <span>

#include "platform/sdl/gl_api.h"

namespace sdl::gl {

struct FlatVertex;
struct GpuMesh;

/// One instance of a mesh draw, as the lit program's vertex stage reads it.
struct MeshInstance {
  float model[16];
  float normalMatrix[9];
  float color[4];
  float roomRows[12];  ///< model to room, centred on the room: three rows of an affine map
  float room[4];       ///< half size (0 for no room), then the open sides
};

class DrawLog {
 public:
  virtual ~DrawLog() = default;
  /// `instances` of `mesh`'s submesh `submesh`, with the lit program (`texture` 0: the one
  /// without a texture).
  virtual void meshDraw(const GpuMesh& mesh, int submesh, GLuint texture,
                        std::span<const MeshInstance> instances) = 0;
  /// The triangles of one flat draw (three vertices each) with `texture`.
  virtual void flatDraw(std::span<const FlatVertex> triangles, GLuint texture) = 0;
};

}  // namespace sdl::gl
