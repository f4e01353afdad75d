/*
 * Feeds command lines to parseOptions and checks the window size, closet number and safe area it
 * yields. Refused values must give no options and an error that quotes the offending text, so a
 * user can see which argument was wrong.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts a program name in front, as in a real argv. The insert comes before the pointers are
// gathered, since it may move the strings they point into.
std::optional<Options> parse(std::vector<std::string> args, std::string* error) {
  args.insert(args.begin(), "closet");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return parseOptions(static_cast<int>(argv.size()), argv.data(), error);
}

}  // namespace

TEST(Options, SizeIsTheWindowsWidthAndHeightOrNoneForTheDefault) {
  std::string error;
  auto plain = parse({}, &error);
  ASSERT_TRUE(plain) << error;
  EXPECT_FALSE(plain->size) << "no --size: the default window, or a phone's whole screen";

  auto tall = parse({"--size", "1080x1920", "--closet", "3"}, &error);
  ASSERT_TRUE(tall) << error;
  ASSERT_TRUE(tall->size);
  EXPECT_EQ(*tall->size, eng::IVec2(1080, 1920));
  EXPECT_EQ(tall->closet, 3);
}

TEST(Options, ASizeThatIsNotWidthTimesHeightIsRefusedWithTheText) {
  // Covers missing and extra parts, zero, negative and oversized numbers, spaces, and a capital X.
  for (const char* bad : {"1080", "1080x", "x1920", "1080x1920x", "0x960", "540x-960", "540 x 960",
                          "540X960", "99999x960", "wide"}) {
    std::string error;
    EXPECT_FALSE(parse({"--size", bad}, &error)) << bad;
    EXPECT_NE(error.find(std::string("\"") + bad + "\""), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(parse({"--size"}, &error));
  EXPECT_NE(error.find("--size needs a value"), std::string::npos) << error;
}

TEST(Options, SafeAreaIsFourInsetsTopRightBottomLeft) {
  std::string error;
  auto none = parse({}, &error);
  ASSERT_TRUE(none) << error;
  EXPECT_EQ(none->safeArea, eng::SafeArea{}) << "no --safe-area: nothing covered";

  // 44 at the top, 0 right, 34.5 bottom and 2 left: fractions and zeros are accepted.
  auto notch = parse({"--safe-area", "44,0,34.5,2"}, &error);
  ASSERT_TRUE(notch) << error;
  EXPECT_EQ(notch->safeArea, (eng::SafeArea{44, 0, 34.5f, 2}));
}

TEST(Options, ASafeAreaThatIsNotFourInsetsIsRefusedWithTheText) {
  for (const char* bad : {"44", "44,0,0", "44,0,0,0,0", "44,0,0,", ",0,0,0", "-1,0,0,0", "44;0;0;0",
                          "44, 0,0,0", "nan,0,0,0", "99999,0,0,0", "top"}) {
    std::string error;
    EXPECT_FALSE(parse({"--safe-area", bad}, &error)) << bad;
    EXPECT_NE(error.find(std::string("\"") + bad + "\""), std::string::npos) << error;
  }
}
