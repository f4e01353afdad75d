#include "engine/audio/ogg_file.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

// The stb_vorbis implementation is compiled here and nowhere else; its code is not held to our
// warning flags.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#pragma GCC diagnostic ignored "-Wmisleading-indentation"
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>
#pragma GCC diagnostic pop

namespace eng {
namespace {

std::shared_ptr<const AudioClip> fail(std::string* error, const std::string& name,
                                      const std::string& what) {
  if (error) *error = name + ": " + what;
  return nullptr;
}

/// Whether the last Ogg page in `bytes` is whole and ends the stream: a file cut short is not.
bool endsTheStream(std::span<const std::uint8_t> bytes) {
  constexpr size_t kHeader = 27;  // before the page's segment table
  for (size_t at = bytes.size() >= kHeader ? bytes.size() - kHeader + 1 : 0; at-- > 0;) {
    if (bytes[at] != 'O' || bytes[at + 1] != 'g' || bytes[at + 2] != 'g' || bytes[at + 3] != 'S')
      continue;
    const size_t segments = bytes[at + 26];
    if (at + kHeader + segments > bytes.size()) return false;
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += bytes[at + kHeader + i];
    constexpr std::uint8_t kEndOfStream = 4;
    return at + kHeader + segments + body == bytes.size() && (bytes[at + 5] & kEndOfStream);
  }
  return false;
}

std::shared_ptr<const AudioClip> parse(std::span<const std::uint8_t> bytes, const std::string& name,
                                       std::string assetPath, std::string* error) {
  if (bytes.size() < 4 ||
      std::string_view(reinterpret_cast<const char*>(bytes.data()), 4) != "OggS")
    return fail(error, name, "not an Ogg file (no OggS header)");
  if (!endsTheStream(bytes))
    return fail(error, name, "cut short: its last page does not end the stream");
  int why = 0;
  stb_vorbis* stream =
      stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &why, nullptr);
  if (!stream)
    return fail(error, name,
                "not an Ogg Vorbis stream (stb_vorbis error " + std::to_string(why) + ")");
  const stb_vorbis_info info = stb_vorbis_get_info(stream);
  const unsigned frames = stb_vorbis_stream_length_in_samples(stream);
  stb_vorbis_close(stream);
  if (info.channels != 1 && info.channels != 2)
    return fail(error, name, std::to_string(info.channels) + " channels (only mono or stereo)");
  if (info.sample_rate == 0 || info.sample_rate > 1'000'000)
    return fail(error, name,
                "sample rate " + std::to_string(info.sample_rate) + " is out of range");
  if (frames == 0) return fail(error, name, "no sound in it");
  return AudioClip::fromVorbis({bytes.begin(), bytes.end()}, info.channels,
                               static_cast<int>(info.sample_rate), static_cast<long>(frames),
                               std::move(assetPath));
}

}  // namespace

std::shared_ptr<const AudioClip> parseOgg(std::span<const std::uint8_t> bytes,
                                          const std::string& name, std::string* error) {
  return parse(bytes, name, name, error);
}

bool decodeOgg(const AudioClip& clip, std::vector<std::int16_t>& interleaved, std::string* error) {
  const std::vector<std::uint8_t>& stream = clip.encoded();
  int channels = 0, rate = 0;
  short* samples = nullptr;
  const int frames = stream.empty()
                         ? -1
                         : stb_vorbis_decode_memory(stream.data(), static_cast<int>(stream.size()),
                                                    &channels, &rate, &samples);
  if (frames < 0 || channels != clip.channels()) {
    std::free(samples);
    if (error) *error = clip.path + ": its Ogg Vorbis stream does not decode";
    return false;
  }
  interleaved.assign(samples, samples + static_cast<size_t>(frames) * channels);
  std::free(samples);
  return true;
}

std::shared_ptr<const AudioClip> loadOgg(const std::filesystem::path& file, std::string* error,
                                         std::string resourcePath) {
  const std::string name = file.string();
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail(error, name, "cannot be opened");
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  if (in.bad()) return fail(error, name, "could not be read");
  return parse(bytes, name, resourcePath.empty() ? name : std::move(resourcePath), error);
}

}  // namespace eng
