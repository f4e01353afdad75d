#pragma once
// Records one frame's draw calls as the renderer makes them, and writes them as a recorded frame
// (recorded_frame.h). Mesh vertices are read back from their buffers and written once per
// instance with the instance's values, laid out as the bound vertex array points the lit
// program at them; the lit programs' sources are read from GL; textures are read back level by
// level when the file is written. Reads buffers through mapping, which WebGL lacks: the window's
// only. GL objects belong to the context the frame was drawn in; write() with it current.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/media/image_file.h"
#include "platform/sdl/gl_draw_log.h"
#include "platform/sdl/recorded_frame.h"

namespace sdl {

class FrameRecorder : public gl::DrawLog {
 public:
  void meshDraw(const gl::GpuMesh& mesh, int submesh, GLuint texture,
                std::span<const gl::MeshInstance> instances) override;
  void flatDraw(std::span<const gl::FlatVertex> triangles, GLuint texture) override;

  /// Writes the draws recorded so far, `picture` (the frame they made, top row first) and the
  /// clear colour now set as `file`; false with `error` naming the file and the fault.
  bool write(const std::filesystem::path& file, const eng::RgbaImage& picture,
             std::string* error) const;

 private:
  struct Draw {
    recorded::Draw head;
    std::vector<std::uint8_t> lit;  ///< litVertexBytes_ a vertex
    std::vector<recorded::FlatVertex> flat;
    std::vector<std::uint32_t> indices;
  };
  /// A draw's state, read from GL, with the bound program's view-projection matrix.
  recorded::Draw stateNow(recorded::Kind kind, GLuint texture);
  /// Where the bound vertex array points the lit program's inputs, on the first lit draw.
  void readAttributes();

  std::vector<Draw> draws_;
  std::set<GLuint> textures_;
  std::vector<GLuint> programs_;  ///< the lit programs, in the order first drawn with
  std::vector<recorded::Attribute> attributes_;
};

}  // namespace sdl
