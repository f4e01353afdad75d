#pragma once
// RGBA pictures in memory and their PNG files: 8 bits per channel, rows from the top, no
// padding (pixels.size() == width * height * 4).

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace eng {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

/// Writes `rgba` (width * height * 4 bytes, top row first) as a PNG; false with `error` naming
/// the file and what went wrong.
bool writePng(const std::filesystem::path& file, int width, int height, const std::uint8_t* rgba,
              std::string* error);

/// Decodes a PNG (or any picture stb_image reads) to RGBA; false with `error` naming the file.
bool readImage(const std::filesystem::path& file, RgbaImage& out, std::string* error);
/// The same from the file's bytes in memory; `name` is what messages call the file.
bool decodeImage(std::span<const std::uint8_t> bytes, const std::string& name, RgbaImage& out,
                 std::string* error);
/// Whether `bytes` begin as a picture stb_image reads (its header only); false with `error`.
bool isImage(std::span<const std::uint8_t> bytes, const std::string& name, std::string* error);

/// Width and height from the file's header, without decoding it.
bool readImageSize(const std::filesystem::path& file, int& width, int& height, std::string* error);

}  // namespace eng
