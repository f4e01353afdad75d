#pragma once
// The file `closet --record-frame FILE` writes: one frame of the window as its draw calls, every
// texture they read, the lit programs' own shader sources and the picture the frame made. The
// bench's plain program (bench/plain) draws it again from static buffers.
//
// A lit vertex is recorded as the lit program's vertex stage read it: the mesh's vertex followed
// by its instance's values, each attribute at its location (Attribute), so the plain program
// runs the very same shaders on the very same numbers. Flat vertices are placed on the screen
// (clip space) already.
//
// In the host's byte order, every field 4 bytes wide:
//   kMagic
//   Header
//   the frame's picture: width x height RGBA8 texels, top row first
//   Header::attributes x Attribute
//   Header::programs x { vertex source length, fragment source length, then both sources }
//   Header::textures x { Texture, then per level: width, height, RGBA8 texels bottom row first }
//   Header::draws x { Draw, vertices (litVertexBytes each, or FlatVertex), indices (uint32,
//                     lit draws) }

#include <cstdint>

namespace sdl::recorded {

inline constexpr char kMagic[] = "closet recorded frame 2\n";

struct Header {
  std::uint32_t width, height;
  float clearColor[4];
  std::uint32_t litVertexBytes, attributes, programs, textures, draws;
};

/// Where a lit program's input lies in a recorded lit vertex (floats).
struct Attribute {
  std::uint32_t location, components, offset;  ///< offset in bytes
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
  std::uint32_t program;   ///< lit draws: which of the recorded programs
  float viewProjection[16];
  std::uint32_t texture;  ///< 0: none
  std::uint32_t vertices, indices;
};

struct FlatVertex {
  float clip[4], uv[2], color[4];
};

}  // namespace sdl::recorded
