#pragma once
// RGBA pictures in memory and their PNG files: 8 bits per channel, rows from the top, no
// padding (pixels.size() == width * height * 4).
//
// Only PNG is read. Before anything is decoded the file's chunks are walked: the signature, an
// IHDR chunk first with a size within the limits below, every chunk inside the file, and a
// first image data chunk (IDAT) that is not empty. A file that fails any of these is refused
// with a message naming it, so a tiny file cannot make the decoder allocate gigabytes.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace eng {

/// The largest picture read: 4096 pixels a side and 4 M pixels in all (16 MB decoded), several
/// times any sprite, video frame or screenshot of the game.
inline constexpr int kMaxImageSide = 4096;
inline constexpr std::int64_t kMaxImagePixels = 4096 * 1024;

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

/// Writes `rgba` (width * height * 4 bytes, top row first) as a PNG; false with `error` naming
/// the file and what went wrong.
bool writePng(const std::filesystem::path& file, int width, int height, const std::uint8_t* rgba,
              std::string* error);

/// Decodes a PNG file to RGBA; false with `error` naming the file.
bool readImage(const std::filesystem::path& file, RgbaImage& out, std::string* error);

/// The same from bytes already in memory; `name` is what messages call the file.
bool decodePng(std::span<const std::uint8_t> bytes, const std::string& name, RgbaImage& out,
               std::string* error);
/// Whether `bytes` are a PNG whose chunks are sound, checked as above, without decoding it.
bool isPng(std::span<const std::uint8_t> bytes, const std::string& name, std::string* error);

/// Width and height from the PNG's header, checked as above, without decoding it.
bool readImageSize(const std::filesystem::path& file, int& width, int& height, std::string* error);

}  // namespace eng
