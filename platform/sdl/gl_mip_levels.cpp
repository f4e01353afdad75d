#include "platform/sdl/gl_mip_levels.h"

#include <algorithm>
#include <cmath>

namespace sdl::gl {
namespace {

/// Where one texel of the smaller level samples the larger along one axis: the first of the two
/// texels blended and the second one's weight, out of 256.
struct Tap {
  int first;
  int weight;
};

/// The taps of `to` texels over `from`: each texel's centre, in 1/256 texels of the larger
/// level, less half a texel.
std::vector<Tap> taps(int from, int to) {
  std::vector<Tap> out(static_cast<size_t>(to));
  for (int i = 0; i < to; ++i) {
    const float centre = (static_cast<float>(i) + 0.5f) / static_cast<float>(to);
    const int fixed =
        static_cast<int>(std::lround(centre * static_cast<float>(from) * 256.0f)) - 128;
    out[static_cast<size_t>(i)] = {fixed >> 8, fixed & 255};
  }
  return out;
}

int blend(int a, int b, int weight) { return (a * 256 + (b - a) * weight + 128) >> 8; }

/// The level below the `width` x `height` one holding `above`.
MipLevel half(int width, int height, int channels, std::span<const std::uint8_t> above) {
  MipLevel level{std::max(1, width / 2), std::max(1, height / 2), {}};
  level.texels.resize(static_cast<size_t>(level.width) * level.height * channels);
  const std::vector<Tap> across = taps(width, level.width);
  const std::vector<Tap> down = taps(height, level.height);
  const auto texel = [&](int x, int y, int c) {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    return static_cast<int>(above[(static_cast<size_t>(y) * width + x) * channels + c]);
  };
  std::uint8_t* out = level.texels.data();
  for (const Tap& row : down)
    for (const Tap& column : across)
      for (int c = 0; c < channels; ++c) {
        const int x = column.first, y = row.first;
        const int lower = blend(texel(x, y, c), texel(x + 1, y, c), column.weight);
        const int upper = blend(texel(x, y + 1, c), texel(x + 1, y + 1, c), column.weight);
        *out++ = static_cast<std::uint8_t>(blend(lower, upper, row.weight));
      }
  return level;
}

}  // namespace

std::vector<MipLevel> mipLevels(int width, int height, int channels,
                                std::span<const std::uint8_t> base) {
  std::vector<MipLevel> levels;
  if (width <= 0 || height <= 0 || channels <= 0 ||
      base.size() != static_cast<size_t>(width) * height * channels)
    return levels;
  for (std::span<const std::uint8_t> above = base; width > 1 || height > 1;) {
    levels.push_back(half(width, height, channels, above));
    width = levels.back().width;
    height = levels.back().height;
    above = levels.back().texels;
  }
  return levels;
}

}  // namespace sdl::gl
