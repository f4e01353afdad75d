/*
 * Reads and writes PNG pictures through stb, with its own check of the chunk layout in front of
 * the decoder. Reading goes from readBytes to checkPng, and only bytes that pass reach stb, which
 * gives four channels per pixel whatever the file stores. isPng stops after the check, and
 * readImageSize needs just the start of the file. Failures found here return false through the
 * shared fail(), with a message led by the file's name.
 */
#include "engine/media/image_file.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string_view>

#include "engine/whole_file.h"

// The stb implementations are compiled here and nowhere else; their code is not held to our
// warning flags. Only stb's PNG decoder is built: the game reads no other picture format.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
// Must be defined before stb_image.h is included to take effect. It is a plain number, and the
// static_assert below ties it to kMaxImageSide.
#define STBI_MAX_DIMENSIONS 4096
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace eng {
namespace {

static_assert(STBI_MAX_DIMENSIONS == kMaxImageSide);

bool fail(std::string* error, const std::string& name, const std::string& what) {
  if (error) *error = name + ": " + what;
  return false;
}

// Each byte is widened before the shift, since a byte of 128 or more shifted by 24 would not fit
// an int. Bytes 0, 0, 1, 0 give 256.
std::uint32_t bigEndian32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kChunkFrame = 12;  // length, type, CRC

/// Checks the PNG's structure as image_file.h describes and gives its size; `headerOnly` stops
/// after IHDR (the size is all a caller wants from a file that may be cut short).
bool checkPng(std::span<const std::uint8_t> bytes, const std::string& name, bool headerOnly,
              int& width, int& height, std::string* error) {
  // decodePng hands the size to stb as an int, so a larger count must not get past here.
  if (bytes.size() > static_cast<size_t>(INT_MAX))
    return fail(error, name, "more than 2 GB, far too large for a picture");
  if (bytes.size() < sizeof kSignature ||
      !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin()))
    return fail(error, name, "not a PNG file (no PNG signature)");
  size_t at = sizeof kSignature;
  // Signature 8, frame 12 and IHDR data 13 make 33 bytes; the size test comes first so the reads
  // after it stay inside the span.
  if (bytes.size() < at + kChunkFrame + 13 ||
      std::string_view(reinterpret_cast<const char*>(&bytes[at + 4]), 4) != "IHDR" ||
      bigEndian32(&bytes[at]) != 13)
    return fail(error, name, "not a PNG file (no IHDR header chunk first)");
  // A chunk's data starts 8 bytes in, after length and type: width at byte 16 of the file, height
  // at byte 20.
  const std::uint32_t w = bigEndian32(&bytes[at + 8]), h = bigEndian32(&bytes[at + 12]);
  // The product is taken in 64 bits. 4096 x 1024 is just allowed; 4096 x 1025 is refused, by the
  // side limit if stored as the taller of two sides above 4096, otherwise by the pixel limit.
  if (w == 0 || h == 0 || w > kMaxImageSide || h > kMaxImageSide ||
      static_cast<std::int64_t>(w) * h > kMaxImagePixels)
    return fail(error, name,
                "its header claims " + std::to_string(w) + " x " + std::to_string(h) +
                    " pixels; pictures may have at most " + std::to_string(kMaxImageSide) +
                    " a side and " + std::to_string(kMaxImagePixels) + " pixels in all");
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  if (headerOnly) return true;
  // The walk starts at IHDR again, so the first step goes from byte 8 to 8 + 12 + 13 = 33.
  for (bool firstData = true; at + kChunkFrame <= bytes.size();) {
    const std::uint64_t length = bigEndian32(&bytes[at]);
    const std::string_view type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
    // The loop condition keeps this subtraction from going below zero. In a 100-byte file a chunk
    // at byte 33 may claim at most 55 bytes.
    if (length > bytes.size() - at - kChunkFrame)
      return fail(error, name,
                  "chunk '" + std::string(type) + "' at byte " + std::to_string(at) + " claims " +
                      std::to_string(length) + " bytes, more than the file has (cut short?)");
    if (type == "IDAT" && firstData) {
      if (length == 0) return fail(error, name, "its first image data chunk (IDAT) is empty");
      firstData = false;
    }
    if (type == "IEND") return !firstData || fail(error, name, "it has no image data (IDAT)");
    at += kChunkFrame + length;
  }
  return fail(error, name, "it ends before its IEND chunk (cut short?)");
}

/// The file's bytes, or its first `limit` bytes.
bool readBytes(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes,
               std::string* error, size_t limit = SIZE_MAX) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail(error, file.string(), "cannot be opened");
  std::istreambuf_iterator<char> it(in), end;
  for (bytes.clear(); it != end && bytes.size() < limit; ++it) bytes.push_back(*it);
  if (in.bad()) return fail(error, file.string(), "could not be read");
  return true;
}

}  // namespace

bool writePng(const std::filesystem::path& file, int width, int height, const std::uint8_t* rgba,
              std::string* error) {
  if (width <= 0 || height <= 0 || !rgba)
    return fail(
        error, file.string(),
        "no picture to write (" + std::to_string(width) + " x " + std::to_string(height) + ")");
  // Encoded in memory first, so the file is written whole or not at all.
  std::string png;
  const auto append = [](void* into, void* data, int size) {
    static_cast<std::string*>(into)->append(static_cast<const char*>(data),
                                            static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba, width * 4))
    return fail(error, file.string(), "could not be encoded as a PNG");
  return writeWholeFile(file, png, error);
}

bool decodePng(std::span<const std::uint8_t> bytes, const std::string& name, RgbaImage& out,
               std::string* error) {
  int w = 0, h = 0, channels = 0;
  if (!checkPng(bytes, name, false, w, h, error)) return false;
  // The last 4 asks for RGBA; `channels` receives the file's own count and is not used. `out` is
  // only written once decoding has succeeded.
  stbi_uc* data =
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data)
    return fail(error, name, std::string("not a readable picture (") + stbi_failure_reason() + ")");
  out.width = w;
  out.height = h;
  out.pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return true;
}

bool isPng(std::span<const std::uint8_t> bytes, const std::string& name, std::string* error) {
  int w = 0, h = 0;
  return checkPng(bytes, name, false, w, h, error);
}

bool readImage(const std::filesystem::path& file, RgbaImage& out, std::string* error) {
  std::vector<std::uint8_t> bytes;
  return readBytes(file, bytes, error) && decodePng(bytes, file.string(), out, error);
}

// 33 bytes are enough for the size, so a file cut short later on still gives one, though readImage
// would refuse it.
bool readImageSize(const std::filesystem::path& file, int& width, int& height, std::string* error) {
  std::vector<std::uint8_t> bytes;
  return readBytes(file, bytes, error, sizeof kSignature + kChunkFrame + 13) &&
         checkPng(bytes, file.string(), true, width, height, error);
}

}  // namespace eng
