/*
 * Checks that pictures survive being written as PNG and read back, and that bad input is refused
 * with a message that starts with the file's path. Each test works in its own temporary folder and
 * passes one error string to the calls, checking its text after a refusal. The damaged files are
 * made by writing a good PNG, finding its chunks by walking their lengths, and editing copies of
 * its bytes. The last test goes through the engine instead: it installs a headless capture, takes
 * the screen to a file and reads the pixels back.
 */
#include "engine/media/image_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/camera.h"
#include "engine/screen_capture.h"
#include "platform/headless/headless_screen_capture.h"
#include "tests/probe.h"
#include "tests/temp_folder.h"

TEST(ImageFile, PngRoundTripKeepsEveryPixel) {
  TempFolder dir;
  const int w = 5, h = 3;
  std::vector<std::uint8_t> rgba(w * h * 4);
  // 37 is odd, so the 60 bytes (11, 48, 85, ...) are all different modulo 256, and swapped
  // channels, rows or columns would show up in the comparison.
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 37 + 11);
  std::string error;
  ASSERT_TRUE(eng::writePng(dir.path() / "shot.png", w, h, rgba.data(), &error)) << error;
  eng::RgbaImage back;
  ASSERT_TRUE(eng::readImage(dir.path() / "shot.png", back, &error)) << error;
  EXPECT_EQ(back.width, w);
  EXPECT_EQ(back.height, h);
  EXPECT_EQ(back.pixels, rgba);
}

TEST(ImageFile, FailuresNameTheFile) {
  TempFolder dir;
  std::uint8_t px[4] = {};
  std::string error;
  // The parent folder does not exist, and the writer is expected to report that instead of
  // creating it.
  const auto nowhere = dir.path() / "missing" / "shot.png";
  EXPECT_FALSE(eng::writePng(nowhere, 1, 1, px, &error));
  EXPECT_EQ(error, nowhere.string() + ": cannot be written (No such file or directory)");
  EXPECT_FALSE(eng::writePng(dir.path() / "empty.png", 0, 4, px, &error));
  EXPECT_EQ(error, (dir.path() / "empty.png").string() + ": no picture to write (0 x 4)");

  const auto junk = dir.path() / "junk.png";
  std::ofstream(junk) << "not a picture";
  eng::RgbaImage img;
  EXPECT_FALSE(eng::readImage(junk, img, &error));
  // rfind with position 0 matches only at the start, so this is a prefix test that leaves the rest
  // of the message free.
  EXPECT_EQ(error.rfind(junk.string() + ": not a PNG file", 0), 0u) << error;
}

namespace {

std::vector<std::uint8_t> bytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Overwrites four bytes in place, highest first, as PNG stores its numbers: 22528 becomes 00 00 58
// 00. The vector is not grown, so at + 3 must lie inside it.
void put32(std::vector<std::uint8_t>& b, size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

/// Where the chunk of `type` starts (its length field); the file must have one.
size_t chunkAt(const std::vector<std::uint8_t>& png, std::string_view type) {
  // Chunks follow the 8-byte signature, each with 12 bytes around its data: length, type and
  // checksum. IHDR at 8 holds 13 bytes, so the next chunk starts at 8 + 12 + 13 = 33.
  for (size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
    if (std::string_view(reinterpret_cast<const char*>(&png[at + 4]), 4) == type) return at;
    at += 12 + length;
  }
  ADD_FAILURE() << "no " << type << " chunk";
  return 0;
}

}  // namespace

TEST(ImageFile, RefusesWhatIsNotASmallWholePngBeforeDecodingIt) {
  TempFolder dir;
  const std::vector<std::uint8_t> px(8 * 8 * 4, 200);
  std::string error;
  ASSERT_TRUE(eng::writePng(dir.path() / "good.png", 8, 8, px.data(), &error)) << error;
  const std::vector<std::uint8_t> good = bytesOf(dir.path() / "good.png");
  const size_t ihdr = chunkAt(good, "IHDR"), idat = chunkAt(good, "IDAT");

  std::vector<std::uint8_t> huge = good;  // a few hundred bytes that claim 4 GB of pixels
  // Width and height are the first two fields of the header's data, 8 and 12 bytes past the
  // chunk's start. The checksum stays the one for 8 x 8, so the expected message also shows that
  // the size is refused ahead of any checksum complaint.
  put32(huge, ihdr + 8, 22528);
  put32(huge, ihdr + 12, 22528);
  std::vector<std::uint8_t> wide = good;  // within the pixel count, past the side
  put32(wide, ihdr + 8, 5000);
  put32(wide, ihdr + 12, 1);
  std::vector<std::uint8_t> emptyData = good;  // an empty IDAT before the real one
  // Length zero, the type, then the checksum of a chunk without data: the chunk is well formed, so
  // its emptiness is the only thing to refuse.
  const std::uint8_t emptyIdat[12] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xAF, 0x06, 0x1E};
  emptyData.insert(emptyData.begin() + static_cast<long>(idat), std::begin(emptyIdat),
                   std::end(emptyIdat));
  std::vector<std::uint8_t> cut = good;
  // Keeps the chunk's length and type and 12 bytes after them, so the file ends before the length
  // it declares.
  cut.resize(idat + 20);
  // A 1 x 1 BMP, which a general picture decoder would take.
  const std::vector<std::uint8_t> bmp = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0,   54, 0, 0, 0,  40,
                                         0,   0,   0,  1, 0, 0, 0, 1, 0, 0,   0,  1, 0, 24, 0,
                                         0,   0,   0,  0, 4, 0, 0, 0, 0, 0,   0,  0, 0, 0,  0,
                                         0,   0,   0,  0, 0, 0, 0, 0, 0, 255, 0,  0, 0};

  // The message is only the start of the expected text after the path, so a case can stop before
  // details such as byte offsets.
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* message;
  };
  const Case cases[] = {
      {"a BMP", bmp, "not a PNG file (no PNG signature)"},
      {"22528 x 22528 in 300 bytes", huge,
       "its header claims 22528 x 22528 pixels; pictures may have at most 4096 a side"},
      {"5000 pixels wide", wide, "its header claims 5000 x 1 pixels"},
      {"an empty first image data chunk", emptyData, "its first image data chunk (IDAT) is empty"},
      {"cut short in its data", cut, "chunk 'IDAT' at byte"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto file = dir.path() / "bad.png";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<long>(c.bytes.size()));
    eng::RgbaImage img;
    EXPECT_FALSE(eng::readImage(file, img, &error));
    EXPECT_EQ(error.rfind(file.string() + ": " + c.message, 0), 0u) << error;
    // The image is new for each case, so a refused file must not leave pixels behind in it.
    EXPECT_TRUE(img.pixels.empty());
  }
  // The size alone is read from the header, with the same limits.
  int w = 0, h = 0;
  const auto file = dir.path() / "huge.png";
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(huge.data()), static_cast<long>(huge.size()));
  EXPECT_FALSE(eng::readImageSize(file, w, h, &error));
  EXPECT_NE(error.find("22528 x 22528"), std::string::npos) << error;
  ASSERT_TRUE(eng::readImageSize(dir.path() / "good.png", w, h, &error)) << error;
  EXPECT_EQ(w, 8);
  EXPECT_EQ(h, 8);
}

TEST(ScreenCapture, HeadlessCaptureIsTheScreenInTheBackgroundColour) {
  EngineFixture f;
  TempFolder dir;
  std::string error;
  EXPECT_FALSE(eng::captureScreenToPng(dir.path() / "a.png", &error)) << "nothing installed";
  EXPECT_EQ(error, (dir.path() / "a.png").string() + ": the screen could not be captured");

  headless::HeadlessScreenCapture capture;
  f.engine.setPlatform({.capture = &capture});
  f.engine.setScreenSize({6, 10});
  auto* cam = f.node("cam")->addComponent<eng::Camera>();
  cam->node().tag = "MainCamera";
  // The half green checks rounding: 0.5 * 255 = 127.5 is expected as 128.
  cam->background = {1, 0.5f, 0, 1};
  ASSERT_TRUE(eng::captureScreenToPng(dir.path() / "shot.png", &error)) << error;

  eng::RgbaImage img;
  ASSERT_TRUE(eng::readImage(dir.path() / "shot.png", img, &error)) << error;
  EXPECT_EQ(img.width, 6);
  EXPECT_EQ(img.height, 10);
  EXPECT_EQ(std::vector<std::uint8_t>(img.pixels.begin(), img.pixels.begin() + 4),
            (std::vector<std::uint8_t>{255, 128, 0, 255}));
  // The first and last pixels together show that the fill reaches both ends of the picture.
  EXPECT_EQ(std::vector<std::uint8_t>(img.pixels.end() - 4, img.pixels.end()),
            (std::vector<std::uint8_t>{255, 128, 0, 255}));
}
