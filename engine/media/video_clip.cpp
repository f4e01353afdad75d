/*
 * Loads a folder of PNG frames as a clip: it reads the frame rate, lists the frames, sorts them
 * and then checks their sizes against the first one. The order matters, since the first frame is
 * known only after sorting. A failed check puts a message into `error` and ends the load with
 * null, so no half-filled clip gets out.
 */
#include "engine/media/video_clip.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>

#include "engine/media/image_file.h"

namespace eng {
namespace {

constexpr double kDefaultFrameRate = 30;

bool fail(std::string* error, const std::filesystem::path& where, const std::string& what) {
  if (error) *error = where.string() + ": " + what;
  return false;
}

bool readFrameRate(const std::filesystem::path& folder, double& rate, std::string* error) {
  const auto file = folder / "fps.txt";
  if (!std::filesystem::exists(file)) {
    rate = kDefaultFrameRate;
    return true;
  }
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Trimmed because from_chars skips no leading blanks, and a trailing newline would fail the end
  // check below.
  const auto first = text.find_first_not_of(" \t\r\n");
  const auto last = text.find_last_not_of(" \t\r\n");
  if (first == std::string::npos) return fail(error, file, "is empty; expected a frame rate");
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  const auto [ptr, ec] = std::from_chars(begin, end, rate);
  // The whole trimmed text must be the number, so "30 fps" fails. `!(rate > 0)` also turns away
  // NaN, which is not above anything, and the upper limit turns away infinity.
  if (ec != std::errc() || ptr != end || !(rate > 0) || rate > 1000)
    return fail(
        error, file,
        "\"" + std::string(begin, end) + "\" is not a frame rate (frames per second, above 0)");
  return true;
}

}  // namespace

std::shared_ptr<const VideoClip> loadVideoClip(const std::filesystem::path& folder,
                                               std::string* error, std::string resourcePath) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    fail(error, folder, "is not a folder of video frames");
    return nullptr;
  }
  auto clip = std::make_shared<VideoClip>();
  if (!readFrameRate(folder, clip->frameRate, error)) return nullptr;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".png")
      clip->frames.push_back(entry.path());
  // Checked before the empty test, or an unreadable folder would be reported as one without
  // frames.
  if (ec) {
    fail(error, folder, "cannot be listed (" + ec.message() + ")");
    return nullptr;
  }
  if (clip->frames.empty()) {
    fail(error, folder, "has no PNG frames");
    return nullptr;
  }
  // Directory order is unspecified. Paths sort as text, so "10.png" comes before "9.png" and
  // numbers need leading zeros.
  std::sort(clip->frames.begin(), clip->frames.end());
  for (const auto& frame : clip->frames) {
    int w = 0, h = 0;
    if (!readImageSize(frame, w, h, error)) return nullptr;
    if (frame == clip->frames.front()) {
      clip->width = w;
      clip->height = h;
    } else if (w != clip->width || h != clip->height) {
      fail(error, frame,
           "is " + std::to_string(w) + " x " + std::to_string(h) + ", the first frame " +
               std::to_string(clip->width) + " x " + std::to_string(clip->height));
      return nullptr;
    }
  }
  clip->path = resourcePath.empty() ? folder.string() : std::move(resourcePath);
  return clip;
}

}  // namespace eng
