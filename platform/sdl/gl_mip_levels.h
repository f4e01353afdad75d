#pragma once
// The smaller copies of a picture that a texture samples when it is drawn smaller than it is
// (mipmap levels), made on the CPU. Each level is half the size of the one above, rounded down
// and at least 1, down to 1 x 1; each texel is the bilinear blend of the level above at the
// texel's centre, in 8-bit fixed point with rounding, which is what Mesa's own mipmap
// generation computes. Made here because glGenerateMipmap under Mesa's software renderer
// compiles a blit shader for every texture format it meets, some 100 ms each before the first
// frame; and every driver now shows the same levels.

#include <cstdint>
#include <span>
#include <vector>

namespace sdl::gl {

struct MipLevel {
  int width = 0, height = 0;
  std::vector<std::uint8_t> texels;  ///< `channels` bytes per texel, rows packed
};

/// Levels 1, 2, ... of the `width` x `height` picture `base` (`channels` bytes per texel, rows
/// packed); none for a 1 x 1 picture.
std::vector<MipLevel> mipLevels(int width, int height, int channels,
                                std::span<const std::uint8_t> base);

}  // namespace sdl::gl
