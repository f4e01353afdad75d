/*
 * Builds WAV files byte by byte in memory and checks what the parser makes of them. The small
 * helpers nest: put16, put32 and putId write fields, fmtChunk and chunk wrap them with an id and a
 * size, and riff joins chunks into a whole file. Valid files are compared sample by sample, broken
 * ones by the reason in the error text, and the last test goes through a real file on disk.
 */
#include "engine/audio/wav_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "tests/temp_folder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// WAV numbers are little-endian, lowest byte first, whatever the host's order: 16 becomes 10 00 00
// 00 in hex.
void put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Copies exactly four characters without the terminating zero, so ids shorter than four need
// trailing spaces, as in "fmt ".
void putId(Bytes& b, const char* id) { b.insert(b.end(), id, id + 4); }

// The byte rate and frame size are derived from the other values: 44100 Hz, 2 channels and 16 bits
// give 176400 bytes a second and 4 bytes a frame. Tag 1 means PCM.
Bytes fmtChunk(int channels, int rate, int bits, int tag = 1) {
  Bytes b;
  putId(b, "fmt ");
  put32(b, 16);
  put16(b, static_cast<std::uint16_t>(tag));
  put16(b, static_cast<std::uint16_t>(channels));
  put32(b, static_cast<std::uint32_t>(rate));
  put32(b, static_cast<std::uint32_t>(rate * channels * bits / 8));
  put16(b, static_cast<std::uint16_t>(channels * bits / 8));
  put16(b, static_cast<std::uint16_t>(bits));
  return b;
}

// The claimed size is separate from the body so that a test can make the header lie. Odd bodies
// get a padding byte that the size leaves out: 3 bytes of body take 8 + 3 + 1 = 12 in the file.
Bytes chunk(const char* id, const Bytes& body, std::uint32_t claimedSize) {
  Bytes b;
  putId(b, id);
  put32(b, claimedSize);
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() & 1) b.push_back(0);
  return b;
}
Bytes chunk(const char* id, const Bytes& body) {
  return chunk(id, body, static_cast<std::uint32_t>(body.size()));
}

// The size field counts "WAVE" and the chunks but not the 8 bytes before them: a format chunk of
// 24 bytes and an empty data chunk of 8 give 36.
Bytes riff(std::initializer_list<Bytes> chunks) {
  Bytes body;
  putId(body, "WAVE");
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes b;
  putId(b, "RIFF");
  put32(b, static_cast<std::uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

Bytes samples16(std::initializer_list<std::int16_t> s) {
  Bytes b;
  // The cast keeps the two's complement bits: -1000 becomes 0xFC18, stored as 18 FC.
  for (std::int16_t v : s) put16(b, static_cast<std::uint16_t>(v));
  return b;
}

}  // namespace

TEST(WavFile, ReadsPcmOfEveryLayout) {
  struct Case {
    const char* what;
    Bytes file;
    int channels, rate;
    // Counted per channel, while `values` holds each channel's numbers interleaved: four values in
    // stereo are 2 samples.
    long samples;
    std::vector<std::int16_t> values;
  } cases[] = {
      {"16-bit mono",
       riff({fmtChunk(1, 8000, 16), chunk("data", samples16({0, 1000, -1000, 32767}))}),
       1,
       8000,
       4,
       {0, 1000, -1000, 32767}},
      {"16-bit stereo",
       riff({fmtChunk(2, 44100, 16), chunk("data", samples16({1, -1, 2, -2}))}),
       2,
       44100,
       2,
       {1, -1, 2, -2}},
      {"8-bit mono, unsigned around 128",
       riff({fmtChunk(1, 11025, 8), chunk("data", {128, 255, 0})}),
       1,
       11025,
       3,
       {0, 127 * 256, -128 * 256}},
      {"8-bit stereo, odd data padded",
       riff({fmtChunk(2, 22050, 8), chunk("data", {128, 128, 0, 255, 129, 127})}),
       2,
       22050,
       3,
       {0, 0, -32768, 32512, 256, -256}},
      {"other chunks skipped, an odd one padded",
       riff({chunk("LIST", {1, 2, 3}), fmtChunk(1, 8000, 16), chunk("fact", {0, 0, 0, 0}),
             chunk("data", samples16({7}))}),
       1,
       8000,
       1,
       {7}},
      {"no samples at all", riff({fmtChunk(1, 8000, 16), chunk("data", {})}), 1, 8000, 0, {}},
  };
  for (const Case& c : cases) {
    std::string error;
    auto clip = eng::parseWav(c.file, "t.wav", &error);
    ASSERT_TRUE(clip) << c.what << ": " << error;
    EXPECT_EQ(clip->channels(), c.channels) << c.what;
    EXPECT_EQ(clip->sampleRate(), c.rate) << c.what;
    EXPECT_EQ(clip->samples(), c.samples) << c.what;
    EXPECT_DOUBLE_EQ(clip->lengthSeconds(), static_cast<double>(c.samples) / c.rate) << c.what;
    // 8-bit input is widened to 16 bits as (byte - 128) * 256, so 128 is silence, 255 becomes
    // 32512 and 0 becomes -32768.
    EXPECT_EQ(clip->interleaved(), c.values) << c.what;
  }
}

TEST(WavFile, ExtensibleHeaderWithPcmSubFormat) {
  Bytes fmt = fmtChunk(1, 8000, 16, 0xFFFE);
  // Drops the id and size, 8 bytes, because chunk() writes new ones for the longer body.
  Bytes body(fmt.begin() + 8, fmt.end());
  put16(body, 22);  // extension size
  put16(body, 16);  // valid bits
  put32(body, 4);   // channel mask
  put16(body, 1);   // sub-format GUID, first two bytes: PCM
  // Fills the rest of the GUID with zeros. 40 is the 16 basic bytes, the 2-byte extension size and
  // the 22 bytes it announces.
  body.resize(40, 0);
  std::string error;
  auto clip =
      eng::parseWav(riff({chunk("fmt ", body), chunk("data", samples16({5, 6}))}), "x.wav", &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->samples(), 2);
}

TEST(WavFile, BrokenFilesAreRefusedWithTheReason) {
  Bytes good = riff({fmtChunk(1, 8000, 16), chunk("data", samples16({1, 2, 3, 4}))});
  // The headers still promise 8 bytes of samples, but only 5 are left.
  Bytes truncated(good.begin(), good.end() - 3);
  Bytes wrongMagic = good;
  // Byte 8 is the W of "WAVE", after the 4-byte id and the 4-byte size.
  wrongMagic[8] = 'X';
  struct Case {
    const char* what;
    Bytes file;
    const char* reason;
  } cases[] = {
      {"empty", {}, "not a WAV file"},
      {"wrong magic", wrongMagic, "not a WAV file"},
      {"cut short inside the data", truncated, "cut short"},
      {"no data chunk", riff({fmtChunk(1, 8000, 16)}), "no data chunk"},
      {"no fmt chunk", riff({chunk("data", samples16({1}))}), "no fmt chunk"},
      {"absurd chunk size",
       riff({fmtChunk(1, 8000, 16), chunk("data", samples16({1}), 0xFFFFFFFFu)}),
       "claims 4294967295 bytes"},
      {"fmt too short", riff({chunk("fmt ", {1, 0, 1, 0}), chunk("data", {})}),
       "fmt chunk is too short"},
      {"float samples", riff({fmtChunk(1, 8000, 32, 3), chunk("data", {})}),
       "not uncompressed PCM"},
      {"24-bit", riff({fmtChunk(1, 8000, 24), chunk("data", {})}), "24 bits per sample"},
      {"three channels", riff({fmtChunk(3, 8000, 16), chunk("data", {})}), "3 channels"},
      {"zero sample rate", riff({fmtChunk(1, 0, 16), chunk("data", {})}), "sample rate 0"},
      {"half a sample frame", riff({fmtChunk(2, 8000, 16), chunk("data", samples16({1}))}),
       "not a whole number"},
  };
  // Each message must carry both the name passed in and the specific reason, so a file refused on
  // other grounds fails the test.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(eng::parseWav(c.file, "sounds/broken.wav", &error)) << c.what;
    EXPECT_NE(error.find("sounds/broken.wav: "), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

TEST(WavFile, LoadsFromDiskAndNamesMissingFiles) {
  TempFolder dir;
  const auto file = dir.path() / "click.wav";
  const Bytes bytes = riff({fmtChunk(1, 100, 16), chunk("data", samples16({1, 2, 3, 4, 5}))});
  // The temporary stream closes at the end of this statement, so the bytes are on disk before the
  // load. Binary mode keeps Windows from expanding bytes that look like newlines.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());

  std::string error;
  auto clip = eng::loadWav(file, &error, "click");
  ASSERT_TRUE(clip) << error;
  // The optional third argument becomes the clip's path; without it, the file's own path is used.
  EXPECT_EQ(clip->path, "click");
  // 5 samples at 100 Hz last 0.05 s.
  EXPECT_DOUBLE_EQ(clip->lengthSeconds(), 0.05);
  EXPECT_EQ(eng::loadWav(file, &error)->path, file.string());

  EXPECT_FALSE(eng::loadWav(dir.path() / "nope.wav", &error));
  EXPECT_EQ(error, (dir.path() / "nope.wav").string() + ": cannot be opened");
}
