#pragma once
// The renderer's shader programs:
//   LitProgram  meshes: colour x vertex colour (x texture, in the textured variant), lit by a
//               hemisphere ambient and one fixed directional light, darkened in the creases of
//               the room they stand in (engine/media/occlusion_box.h);
//   FlatProgram everything unlit (UI, text, particles): texture x vertex colour.
// Programs with a texture read it from unit 0. A program is a GL object of the context current at
// build(); destroy it with that context current.

#include <string>

#include "platform/sdl/gl_api.h"

namespace sdl::gl {

/// Vertex attribute locations shared by the programs and the vertex layouts. The lit program's
/// per-instance values follow the vertex's own: a model matrix (four columns from kModel), a
/// normal matrix (three from kNormalMatrix), the material's colour, the model-to-room transform
/// (three rows from kRoomRows) and the room's half size with its open sides (kRoom).
enum Attribute : GLuint {
  kPosition = 0,
  kNormal = 1,
  kUv = 2,
  kColor = 3,
  kModel = 4,
  kNormalMatrix = 8,
  kMaterialColor = 11,
  kRoomRows = 12,
  kRoom = 15
};

struct LitProgram {
  GLuint id = 0;
  bool textured = false;  ///< multiplies by the material's texture; without, reads none
  GLint viewProjection = -1;
  bool build(bool withTexture, std::string* error);
  void destroy();
};

struct FlatProgram {
  GLuint id = 0;
  GLint viewProjection = -1;
  bool build(std::string* error);
  void destroy();
};

}  // namespace sdl::gl
