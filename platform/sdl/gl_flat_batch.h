#pragma once
// Unlit coloured, textured triangles gathered on the CPU and drawn in as few calls as the order
// allows: triangles added one after another with the same texture go out in one draw. Used for
// UI images, text and particles, whose drawing order matters more than their count.
//
// A whole pass (everything up to flush()) is uploaded at once and its draws then read their
// ranges of it. Under Mesa's software renderer, filling a buffer again while a draw of the frame
// still reads it makes the driver finish drawing everything so far first, or copy the buffer;
// one upload per pass does neither.
// Owns one vertex array and buffer of the context current at init().

#include <vector>

#include "engine/math.h"
#include "platform/sdl/gl_api.h"
#include "platform/sdl/gl_draw_log.h"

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

  /// Switches texture for the triangles added from now on; `blend` false draws them over what
  /// is there without blending (for opaque pictures in opaque colours: the same pixels, cheaper).
  void use(GLuint texture, bool blend = true);
  void triangle(const FlatVertex& a, const FlatVertex& b, const FlatVertex& c);
  /// Corners in order around the quad (either direction).
  void quad(const FlatVertex& a, const FlatVertex& b, const FlatVertex& c, const FlatVertex& d);
  /// Draws what was gathered with the bound FlatProgram and current GL state, blending turned
  /// off for the opaque draws and left on at the end.
  void flush();
  /// The same for triangles that lie flat on a screen of `screen` pixels (x, y in pixels, no
  /// depth test), where only overlapping triangles show their order: a run of triangles joins
  /// an earlier draw with its texture and blending when nothing drawn in between comes within a
  /// pixel of it, and a run wholly off the screen is left out. The same pixels in fewer draws.
  void flushOnScreen(eng::Vec2 screen);

  /// Draw calls made, and how many of them blended, since the last resetCounts().
  struct Counts {
    int draws = 0, blended = 0;
  };
  Counts counts() const { return counts_; }
  void resetCounts() { counts_ = {}; }
  /// Tells `log` (none: nobody) of every draw from now on.
  void setLog(DrawLog* log) { log_ = log; }

 private:
  /// Triangles in a row with one texture.
  struct Draw {
    GLuint texture;
    bool blend;
    GLsizei first, count;  ///< vertices
  };
  /// The draw the next triangles join.
  Draw& current();
  /// A rectangle on the screen's plane.
  struct Bounds {
    eng::Vec2 lo, hi;
    bool near(const Bounds& other) const;
  };
  /// Draws that go out as one, in the order they are drawn (a list through next_).
  struct Joined {
    GLuint texture;
    bool blend;
    Bounds bounds;
    int head, tail;
  };
  /// Replaces draws_ (and vertices_) by the joined draws on `screen`, in their order.
  void join(const Bounds& screen);

  GLuint vao_ = 0, buffer_ = 0;
  GLuint texture_ = 0;
  bool blend_ = true;
  Counts counts_;
  DrawLog* log_ = nullptr;
  std::vector<FlatVertex> vertices_;
  std::vector<Draw> draws_;
  // join()'s, kept from frame to frame for their memory.
  std::vector<Joined> joined_;
  std::vector<int> order_, next_;
  std::vector<FlatVertex> arranged_;
  std::vector<Draw> arrangedDraws_;
};

}  // namespace sdl::gl
