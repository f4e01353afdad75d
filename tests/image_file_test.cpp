#include "engine/media/image_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/camera.h"
#include "engine/screen_capture.h"
#include "platform/headless/headless_screen_capture.h"
#include "tests/probe.h"
#include "tests/temp_folder.h"

TEST(ImageFile, PngRoundTripKeepsEveryPixel) {
  TempFolder dir;
  const int w = 5, h = 3;
  std::vector<std::uint8_t> rgba(w * h * 4);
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
  const auto nowhere = dir.path() / "missing" / "shot.png";
  EXPECT_FALSE(eng::writePng(nowhere, 1, 1, px, &error));
  EXPECT_EQ(error, nowhere.string() + ": could not be written");
  EXPECT_FALSE(eng::writePng(dir.path() / "empty.png", 0, 4, px, &error));
  EXPECT_EQ(error, (dir.path() / "empty.png").string() + ": no picture to write (0 x 4)");

  const auto junk = dir.path() / "junk.png";
  std::ofstream(junk) << "not a picture";
  eng::RgbaImage img;
  EXPECT_FALSE(eng::readImage(junk, img, &error));
  EXPECT_EQ(error.rfind(junk.string() + ": not a readable picture", 0), 0u) << error;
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
  cam->background = {1, 0.5f, 0, 1};
  ASSERT_TRUE(eng::captureScreenToPng(dir.path() / "shot.png", &error)) << error;

  eng::RgbaImage img;
  ASSERT_TRUE(eng::readImage(dir.path() / "shot.png", img, &error)) << error;
  EXPECT_EQ(img.width, 6);
  EXPECT_EQ(img.height, 10);
  EXPECT_EQ(std::vector<std::uint8_t>(img.pixels.begin(), img.pixels.begin() + 4),
            (std::vector<std::uint8_t>{255, 128, 0, 255}));
  EXPECT_EQ(std::vector<std::uint8_t>(img.pixels.end() - 4, img.pixels.end()),
            (std::vector<std::uint8_t>{255, 128, 0, 255}));
}
