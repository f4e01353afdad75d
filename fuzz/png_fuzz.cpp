// The PNG reader on any bytes: a picture comes back whole, or the file is refused by name.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/media/image_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  std::string error;
  eng::RgbaImage image;
  if (eng::decodePng(std::span(data, size), "fuzz.png", image, &error)) {
    const size_t expected = static_cast<size_t>(image.width) * image.height * 4;
    if (image.width > eng::kMaxImageSide || image.height > eng::kMaxImageSide ||
        image.pixels.size() != expected)
      std::abort();
  } else if (error.rfind("fuzz.png: ", 0) != 0) {
    std::abort();
  }
  return 0;
}
