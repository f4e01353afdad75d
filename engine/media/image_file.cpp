#include "engine/media/image_file.h"

// The stb implementations are compiled here and nowhere else; their code is not held to our
// warning flags.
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
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace eng {
namespace {
bool fail(std::string* error, const std::filesystem::path& file, const std::string& what) {
  if (error) *error = file.string() + ": " + what;
  return false;
}
}  // namespace

bool writePng(const std::filesystem::path& file, int width, int height, const std::uint8_t* rgba,
              std::string* error) {
  if (width <= 0 || height <= 0 || !rgba)
    return fail(
        error, file,
        "no picture to write (" + std::to_string(width) + " x " + std::to_string(height) + ")");
  if (!stbi_write_png(file.string().c_str(), width, height, 4, rgba, width * 4))
    return fail(error, file, "could not be written");
  return true;
}

bool readImage(const std::filesystem::path& file, RgbaImage& out, std::string* error) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
  if (!data)
    return fail(error, file, std::string("not a readable picture (") + stbi_failure_reason() + ")");
  out.width = w;
  out.height = h;
  out.pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return true;
}

bool decodeImage(std::span<const std::uint8_t> bytes, const std::string& name, RgbaImage& out,
                 std::string* error) {
  int w = 0, h = 0, channels = 0;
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

bool isImage(std::span<const std::uint8_t> bytes, const std::string& name, std::string* error) {
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels))
    return fail(error, name, std::string("not a readable picture (") + stbi_failure_reason() + ")");
  return true;
}

bool readImageSize(const std::filesystem::path& file, int& width, int& height, std::string* error) {
  int channels = 0;
  if (!stbi_info(file.string().c_str(), &width, &height, &channels))
    return fail(error, file, std::string("not a readable picture (") + stbi_failure_reason() + ")");
  return true;
}

}  // namespace eng
