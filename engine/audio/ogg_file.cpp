#include "engine/audio/ogg_file.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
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

constexpr size_t kPageHeader = 27;  // an Ogg page's header, before its segment table

std::uint64_t littleEndian(std::span<const std::uint8_t> bytes, size_t at, int count) {
  std::uint64_t v = 0;
  for (int i = count; i-- > 0;) v = v << 8 | bytes[at + static_cast<size_t>(i)];
  return v;
}

/// Where the last Ogg page in `bytes` starts, when that page is whole and ends the stream (a
/// file cut short has no such page).
std::optional<size_t> lastPage(std::span<const std::uint8_t> bytes) {
  for (size_t at = bytes.size() >= kPageHeader ? bytes.size() - kPageHeader + 1 : 0; at-- > 0;) {
    if (bytes[at] != 'O' || bytes[at + 1] != 'g' || bytes[at + 2] != 'g' || bytes[at + 3] != 'S')
      continue;
    const size_t segments = bytes[at + 26];
    if (at + kPageHeader + segments > bytes.size()) return std::nullopt;
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += bytes[at + kPageHeader + i];
    constexpr std::uint8_t kEndOfStream = 4;
    if (at + kPageHeader + segments + body != bytes.size() || !(bytes[at + 5] & kEndOfStream))
      return std::nullopt;
    return at;
  }
  return std::nullopt;
}

/// The Vorbis identification header: the first packet, alone on the first page.
struct Identification {
  int channels;
  std::uint32_t sampleRate;
};
std::optional<Identification> identification(std::span<const std::uint8_t> bytes) {
  constexpr size_t kPacket = 30;  // type, "vorbis", version, channels, rate, bitrates, sizes
  if (bytes.size() < kPageHeader + 1) return std::nullopt;
  const size_t segments = bytes[26];
  const size_t at = kPageHeader + segments;
  if (segments == 0 || bytes[kPageHeader] != kPacket || at + kPacket > bytes.size())
    return std::nullopt;
  const std::uint8_t* packet = bytes.data() + at;
  if (packet[0] != 1 || std::memcmp(packet + 1, "vorbis", 6) != 0 ||
      littleEndian(bytes, at + 7, 4) != 0)
    return std::nullopt;
  return Identification{packet[11], static_cast<std::uint32_t>(littleEndian(bytes, at + 12, 4))};
}

/// stb_vorbis opened on `bytes` with all its memory in `arena`, grown until the stream's tables
/// fit (up to kMaxArena): the library then allocates nothing itself, so a stream it gives up on
/// half-way leaves nothing behind. Null with `why` set (stb_vorbis's error) when it cannot open.
constexpr size_t kMaxArena = 16 << 20;
stb_vorbis* openStream(std::span<const std::uint8_t> bytes, std::vector<char>& arena, int& why) {
  for (size_t size = 256 << 10; size <= kMaxArena; size *= 2) {
    arena.assign(size, 0);
    const stb_vorbis_alloc alloc{arena.data(), static_cast<int>(arena.size())};
    stb_vorbis* stream =
        stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &why, &alloc);
    if (stream || why != VORBIS_outofmem) return stream;
  }
  return nullptr;
}

std::shared_ptr<const AudioClip> parse(std::span<const std::uint8_t> bytes, const std::string& name,
                                       std::string assetPath, std::string* error) {
  if (bytes.size() < 4 ||
      std::string_view(reinterpret_cast<const char*>(bytes.data()), 4) != "OggS")
    return fail(error, name, "not an Ogg file (no OggS header)");
  const std::optional<size_t> last = lastPage(bytes);
  if (!last) return fail(error, name, "cut short: its last page does not end the stream");
  const std::optional<Identification> info = identification(bytes);
  if (!info) return fail(error, name, "not an Ogg Vorbis stream (no Vorbis header first)");
  // The last page's granule position is the stream's length in sample frames.
  const std::uint64_t frames = littleEndian(bytes, *last + 6, 8);
  if (info->channels != 1 && info->channels != 2)
    return fail(error, name, std::to_string(info->channels) + " channels (only mono or stereo)");
  if (info->sampleRate == 0 || info->sampleRate > 1'000'000)
    return fail(error, name,
                "sample rate " + std::to_string(info->sampleRate) + " is out of range");
  if (frames == 0) return fail(error, name, "no sound in it");
  // A granule of all ones marks a page where no packet ends; at most a day at the highest rate.
  if (frames > 86'400'000'000ull) return fail(error, name, "its length is out of range");
  return AudioClip::fromVorbis({bytes.begin(), bytes.end()}, info->channels,
                               static_cast<int>(info->sampleRate), static_cast<long>(frames),
                               std::move(assetPath));
}

}  // namespace

std::shared_ptr<const AudioClip> parseOgg(std::span<const std::uint8_t> bytes,
                                          const std::string& name, std::string* error) {
  return parse(bytes, name, name, error);
}

bool decodeOgg(const AudioClip& clip, std::vector<std::int16_t>& interleaved, std::string* error) {
  const std::vector<std::uint8_t>& bytes = clip.encoded();
  int why = 0;
  std::vector<char> arena;
  stb_vorbis* stream = bytes.empty() ? nullptr : openStream(bytes, arena, why);
  const int channels = stream ? stb_vorbis_get_info(stream).channels : 0;
  interleaved.clear();
  if (channels == clip.channels()) {
    constexpr int kChunk = 4096;  // samples, whole frames for one or two channels
    short chunk[kChunk];
    while (const int frames =
               stb_vorbis_get_samples_short_interleaved(stream, channels, chunk, kChunk))
      interleaved.insert(interleaved.end(), chunk, chunk + static_cast<size_t>(frames) * channels);
  }
  if (stream) stb_vorbis_close(stream);
  if (interleaved.empty()) {
    if (error) *error = clip.path + ": its Ogg Vorbis stream does not decode";
    return false;
  }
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
