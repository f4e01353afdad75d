#include "platform/sdl/gl_mip_levels.h"

#include <gtest/gtest.h>

#include <vector>

using sdl::gl::mipLevels;

TEST(MipLevels, EachLevelHalvesRoundingDownToOneByOne) {
  struct Case {
    int width, height;
    std::vector<std::pair<int, int>> levels;
  };
  const Case cases[] = {
      {1, 1, {}},
      {2, 2, {{1, 1}}},
      {280, 160, {{140, 80}, {70, 40}, {35, 20}, {17, 10}, {8, 5}, {4, 2}, {2, 1}, {1, 1}}},
      {1, 5, {{1, 2}, {1, 1}}},
      {7, 3, {{3, 1}, {1, 1}}},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> base(static_cast<size_t>(c.width) * c.height * 2, 7);
    const auto levels = mipLevels(c.width, c.height, 2, base);
    ASSERT_EQ(levels.size(), c.levels.size()) << c.width << "x" << c.height;
    for (size_t i = 0; i < levels.size(); ++i) {
      EXPECT_EQ(levels[i].width, c.levels[i].first);
      EXPECT_EQ(levels[i].height, c.levels[i].second);
      EXPECT_EQ(levels[i].texels, std::vector<std::uint8_t>(levels[i].texels.size(), 7))
          << "a plain picture stays plain at every level";
    }
  }
}

TEST(MipLevels, AnEvenLevelBlendsEachTwoByTwoAcrossThenDownRoundingEachStep) {
  // Two channels, 2 x 2: across each row first, (a + b) / 2 rounded half up, then the two rows.
  const std::vector<std::uint8_t> base = {0, 255, 1, 0,   // lower row: (0, 255), (1, 0)
                                          2, 0,   4, 0};  // upper row: (2, 0), (4, 0)
  const auto levels = mipLevels(2, 2, 2, base);
  ASSERT_EQ(levels.size(), 1u);
  // Channel 0: rows 0.5 -> 1 and 3; then 2. Channel 1: 127.5 -> 128 and 0; then 64.
  EXPECT_EQ(levels[0].texels, (std::vector<std::uint8_t>{2, 64}));
}

TEST(MipLevels, AnOddSizeSamplesEachTexelCentreBetweenItsNeighbours) {
  // 3 x 1 to 1 x 1: the one texel's centre is the middle texel's, so it is that texel alone.
  const auto narrow = mipLevels(3, 1, 1, std::vector<std::uint8_t>{10, 200, 90});
  ASSERT_EQ(narrow.size(), 1u);
  EXPECT_EQ(narrow[0].texels, std::vector<std::uint8_t>{200});
  // 5 x 1 to 2 x 1: centres at 1.25 and 3.75 texels, so three quarters of the way from texel
  // 0 to texel 1, and a quarter of the way from texel 3 to texel 4.
  const auto wider = mipLevels(5, 1, 1, std::vector<std::uint8_t>{0, 100, 100, 100, 200});
  ASSERT_EQ(wider.size(), 2u);
  EXPECT_EQ(wider[0].texels, (std::vector<std::uint8_t>{75, 125}));
}

TEST(MipLevels, APictureThatIsNotItsSizeHasNone) {
  EXPECT_TRUE(mipLevels(4, 4, 4, std::vector<std::uint8_t>(10)).empty());
  EXPECT_TRUE(mipLevels(0, 4, 4, {}).empty());
}
