#pragma once
// Unlit coloured, textured triangles gathered on the CPU and drawn in as few calls as the order
// allows: triangles added with the same texture since the last flush go out in one draw. Used
// for UI images, text and particles, whose drawing order matters more than their count.
// Owns one vertex array and buffer of the context current at init().

#include <vector>

#include "engine/math.h"
#include "platform/sdl/gl_api.h"

namespace sdl::gl {

struct FlatVertex {
  eng::Vec3 position;
  eng::Vec2 uv;
  eng::Color color;
};

class FlatBatch {
 public:
  void init();
  void destroy();

  /// Switches texture, drawing what was gathered with the previous one.
  void use(GLuint texture);
  void triangle(const FlatVertex& a, const FlatVertex& b, const FlatVertex& c);
  /// Corners in order around the quad (either direction).
  void quad(const FlatVertex& a, const FlatVertex& b, const FlatVertex& c, const FlatVertex& d);
  /// Draws what was gathered with the bound FlatProgram and current GL state.
  void flush();

 private:
  GLuint vao_ = 0, buffer_ = 0;
  GLuint texture_ = 0;
  std::vector<FlatVertex> vertices_;
};

}  // namespace sdl::gl
