#pragma once
// The file `closet --record-frame FILE` writes: one frame of the window as its draw calls, with
// the geometry already placed on the screen (clip space), every texture they read and the
// picture the frame made. The bench's plain program (bench/plain) draws it again from static
// buffers.
//
// In the host's byte order, every field 4 bytes wide:
//   kMagic
//   Header
//   the frame's picture: width x height RGBA8 texels, top row first
//   Header::textures x { Texture, then per level: width, height, RGBA8 texels bottom row first }
//   Header::draws x { Draw, vertices (LitVertex or FlatVertex), indices (uint32, lit draws) }

#include <cstdint>

namespace sdl::recorded {

inline constexpr char kMagic[] = "closet recorded frame 1\n";

struct Header {
  std::uint32_t width, height;
  float clearColor[4];
  std::uint32_t textures, draws;
};

struct Texture {
  std::uint32_t id;  ///< the texture's name in the recording context, as Draw::texture has it
  std::int32_t wrapS, wrapT, minFilter, magFilter;
  std::uint32_t levels;
};

enum Kind : std::uint32_t { kLit = 0, kFlat = 1 };

struct Draw {
  std::uint32_t kind;
  std::uint32_t blend, depthTest, depthWrite, cull;
  std::int32_t frontFace;  ///< GL_CW or GL_CCW
  std::uint32_t texture;   ///< 0: a lit draw without one
  std::uint32_t vertices, indices;
};

/// A lit vertex: its instance's transforms and material colour applied, its normal in the world.
struct LitVertex {
  float clip[4], normal[3], uv[2], color[4];
};

struct FlatVertex {
  float clip[4], uv[2], color[4];
};

}  // namespace sdl::recorded
