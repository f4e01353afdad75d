/*
 * Turns the bytes of a WAV file into an AudioClip of 16-bit samples. loadWav reads the whole file
 * and parseWav takes bytes from memory; both go through parse, which walks the chunks, has
 * readFormat check the format, and converts the samples only once both format and data are known.
 * Failures write one message through fail and end in a null clip.
 */
#include "engine/audio/wav_file.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace eng {
namespace {

// Little-endian, so 44 AC 00 00 (hex) reads as 44100. The top byte is made unsigned before the
// shift, because a value of 128 or more would otherwise run into an int's sign bit.
std::uint32_t u32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Returns false so that readFormat can report and leave in one statement; parse ignores the result
// and returns null itself.
bool fail(std::string* error, const std::string& name, const std::string& what) {
  if (error) *error = name + ": " + what;
  return false;
}

struct Format {
  int channels = 0;
  int sampleRate = 0;
  int bits = 0;
  int blockAlign = 0;
};

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kExtensible = 0xFFFE;

// Fills `f` while it checks, so its contents count only when this returns true.
bool readFormat(std::span<const std::uint8_t> chunk, const std::string& name, Format& f,
                std::string* error) {
  if (chunk.size() < 16) return fail(error, name, "fmt chunk is too short");
  std::uint16_t tag = u16(&chunk[0]);
  if (tag == kExtensible) {
    // The real format is the first two bytes of the sub-format GUID at offset 24.
    if (chunk.size() < 40) return fail(error, name, "extensible fmt chunk is too short");
    tag = u16(&chunk[24]);
  }
  if (tag != kPcm)
    return fail(error, name, "format " + std::to_string(tag) + " is not uncompressed PCM");
  f.channels = u16(&chunk[2]);
  const std::uint32_t rate = u32(&chunk[4]);
  f.blockAlign = u16(&chunk[12]);
  f.bits = u16(&chunk[14]);
  if (f.channels != 1 && f.channels != 2)
    return fail(error, name, std::to_string(f.channels) + " channels (only mono or stereo)");
  if (f.bits != 8 && f.bits != 16)
    return fail(error, name, std::to_string(f.bits) + " bits per sample (only 8 or 16)");
  // The upper limit also keeps the later cast to int in range.
  if (rate == 0 || rate > 1'000'000)
    return fail(error, name, "sample rate " + std::to_string(rate) + " is out of range");
  // Stereo at 16 bits must give 4 bytes per frame. As channels and bits are already checked, this
  // also means blockAlign is not zero when parse divides by it.
  if (f.blockAlign != f.channels * f.bits / 8)
    return fail(error, name,
                "block size " + std::to_string(f.blockAlign) + " does not match " +
                    std::to_string(f.channels) + " channels of " + std::to_string(f.bits) +
                    " bits");
  f.sampleRate = static_cast<int>(rate);
  return true;
}

std::shared_ptr<const AudioClip> parse(std::span<const std::uint8_t> bytes, const std::string& name,
                                       std::string assetPath, std::string* error) {
  if (bytes.size() < 12 ||
      std::string_view(reinterpret_cast<const char*>(bytes.data()), 4) != "RIFF" ||
      std::string_view(reinterpret_cast<const char*>(bytes.data() + 8), 4) != "WAVE") {
    fail(error, name, "not a WAV file (no RIFF/WAVE header)");
    return nullptr;
  }
  // The RIFF size in the header is not trusted (streaming writers leave it wrong); the chunks
  // themselves must fit in the bytes there are.
  std::optional<Format> format;
  // A view into `bytes`, not a copy, so the samples are copied just once, during conversion.
  std::span<const std::uint8_t> data;
  bool haveData = false;
  size_t at = 12;
  // A chunk header takes 8 bytes; a shorter tail ends the walk without an error.
  while (at + 8 <= bytes.size()) {
    const std::string id(reinterpret_cast<const char*>(&bytes[at]), 4);
    const std::uint64_t size = u32(&bytes[at + 4]);
    const size_t body = at + 8;
    // The loop condition guarantees that body is within the bytes, so the subtraction cannot wrap
    // round. Comparing with what remains also avoids adding an unchecked size to an offset.
    if (size > bytes.size() - body) {
      fail(error, name,
           "chunk '" + id + "' at byte " + std::to_string(at) + " claims " + std::to_string(size) +
               " bytes but only " + std::to_string(bytes.size() - body) +
               " remain (file cut short?)");
      return nullptr;
    }
    const auto chunk = bytes.subspan(body, size);
    if (id == "fmt ") {
      Format f;
      if (!readFormat(chunk, name, f, error)) return nullptr;
      // A later fmt chunk replaces an earlier one, whereas for data the first chunk wins. The two
      // may come in either order, since samples are converted after the walk.
      format = f;
    } else if (id == "data" && !haveData) {
      data = chunk;
      haveData = true;
    }
    // A 5-byte chunk at 12 has its body at 20, so the next chunk starts at 26. If the final pad
    // byte is absent, `at` lands one past the end and the loop stops.
    at = body + size + (size & 1);  // chunks are padded to an even length
  }
  if (!format) {
    fail(error, name, "no fmt chunk");
    return nullptr;
  }
  if (!haveData) {
    fail(error, name, "no data chunk");
    return nullptr;
  }
  // Guarantees whole frames, which fromSamples requires as well.
  if (data.size() % format->blockAlign != 0) {
    fail(error, name,
         "data chunk of " + std::to_string(data.size()) + " bytes is not a whole number of " +
             std::to_string(format->blockAlign) + "-byte sample frames");
    return nullptr;
  }

  std::vector<std::int16_t> samples(data.size() / (format->bits / 8));
  for (size_t i = 0; i < samples.size(); ++i) {
    // For 8-bit data, 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
    samples[i] = format->bits == 16 ? static_cast<std::int16_t>(u16(&data[2 * i]))
                                    // 8-bit WAV is unsigned with its middle at 128
                                    : static_cast<std::int16_t>((data[i] - 128) * 256);
  }
  return AudioClip::fromSamples(std::move(samples), format->channels, format->sampleRate,
                                std::move(assetPath));
}

}  // namespace

std::shared_ptr<const AudioClip> parseWav(std::span<const std::uint8_t> bytes,
                                          const std::string& name, std::string* error) {
  return parse(bytes, name, name, error);
}

std::shared_ptr<const AudioClip> loadWav(const std::filesystem::path& file, std::string* error,
                                         std::string resourcePath) {
  const std::string name = file.string();
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    fail(error, name, "cannot be opened");
    return nullptr;
  }
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  // Reaching the end of the file does not set bad(), so this catches real read errors alone.
  if (in.bad()) {
    fail(error, name, "could not be read");
    return nullptr;
  }
  return parse(bytes, name, resourcePath.empty() ? name : std::move(resourcePath), error);
}

}  // namespace eng
