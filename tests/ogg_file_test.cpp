/*
 * Checks the two stages of handling Ogg Vorbis: loadOgg and parseOgg inspect a stream and keep it
 * encoded, and decodeOgg later turns a clip into 16-bit samples. Good input comes from the game's
 * own sounds in the source tree; faulty input is one of those cut or garbled, or a few bytes
 * written by hand. A refused stream is expected to leave a message that names its file or clip.
 */
#include "engine/audio/ogg_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/temp_folder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened gives an empty vector, not a failure, so a caller has to check the
// size or compare the bytes.
Bytes contentFile(const char* relative) {
  std::ifstream in(std::string(CLOSET_SOURCE_DIR) + "/content/" + relative, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// The shipped sounds are Ogg Vorbis, compressed from WAVs of these exact lengths: the length is
// read from the stream, without decoding it.
TEST(OggFile, TheGamesSoundsKeepTheirChannelsRateAndLength) {
  struct Case {
    const char* file;
    long frames;
  } cases[] = {{"sounds/click.ogg", 1323}, {"sounds/music.ogg", 176400}};
  for (const Case& c : cases) {
    std::string error;
    auto clip =
        eng::loadOgg(std::string(CLOSET_SOURCE_DIR) + "/content/" + c.file, &error, "sounds/clip");
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels(), 1) << c.file;
    EXPECT_EQ(clip->sampleRate(), 22050) << c.file;
    EXPECT_EQ(clip->samples(), c.frames) << c.file;
    EXPECT_EQ(clip->path, "sounds/clip");
    EXPECT_TRUE(clip->interleaved().empty()) << "kept encoded until played";
    EXPECT_EQ(clip->encoded(), contentFile(c.file));
    // Decoded for a player that cannot decode Vorbis itself (the browser's): as long as it says,
    // and not silent.
    std::vector<std::int16_t> samples;
    ASSERT_TRUE(eng::decodeOgg(*clip, samples, &error)) << error;
    EXPECT_EQ(static_cast<long>(samples.size()), c.frames) << c.file;
    EXPECT_TRUE(std::any_of(samples.begin(), samples.end(), [](std::int16_t v) { return v != 0; }));
  }
}

TEST(OggFile, AClipOfSamplesOrAStreamThatDoesNotDecodeIsNotDecoded) {
  std::string error;
  std::vector<std::int16_t> samples;
  EXPECT_FALSE(eng::decodeOgg(*eng::AudioClip::silence(0.1), samples, &error));
  Bytes garbled = contentFile("sounds/click.ogg");
  // The first 200 bytes stay intact; each later byte changes, because XOR with a nonzero value
  // cannot leave a byte as it was.
  for (size_t i = 200; i < garbled.size(); ++i) garbled[i] ^= 0x5a;
  // Garbled bytes still make a clip here, with the channels, rate and length taken from the
  // arguments. The damage only shows in decodeOgg.
  auto clip = eng::AudioClip::fromVorbis(garbled, 1, 22050, 1323, "sounds/garbled");
  ASSERT_TRUE(clip);
  EXPECT_FALSE(eng::decodeOgg(*clip, samples, &error));
  EXPECT_NE(error.find("sounds/garbled"), std::string::npos) << error;
}

TEST(OggFile, WhatIsNotAWholeOggVorbisStreamIsRefusedNamingTheFileAndTheFault) {
  const Bytes click = contentFile("sounds/click.ogg");
  // Guards the cuts below: on an empty vector, end() - 1 would be undefined.
  ASSERT_GT(click.size(), 1000u);
  Bytes garbage = {'O', 'g', 'g', 'S'};
  // Keeps the four letters and adds 396 filler bytes, so the case gets past "not an Ogg file" and
  // fails as "cut short".
  garbage.resize(400, 0x5a);
  struct Case {
    const char* what;
    Bytes bytes;
    const char* says;
  } cases[] = {
      {"empty", {}, "not an Ogg file"},
      {"a WAV", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not an Ogg file"},
      {"an Ogg header and then noise", garbage, "cut short"},
      {"cut in the middle", Bytes(click.begin(), click.begin() + click.size() / 2), "cut short"},
      {"one byte short", Bytes(click.begin(), click.end() - 1), "cut short"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(eng::parseOgg(c.bytes, "sounds/x.ogg", &error)) << c.what;
    EXPECT_EQ(error.rfind("sounds/x.ogg: ", 0), 0u) << c.what << ": " << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
  }
  TempFolder folder;
  std::string error;
  EXPECT_FALSE(eng::loadOgg(folder.path() / "missing.ogg", &error));
  EXPECT_NE(error.find("missing.ogg: cannot be opened"), std::string::npos) << error;
}
