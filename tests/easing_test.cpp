/*
 * Pins the easing curves at their quarter points against fixed numbers, then checks that both ends
 * are exact and that progress outside 0 to 1 is clamped.
 */
#include "engine/easing.h"

#include <gtest/gtest.h>

namespace {

using eng::Ease;

// Only the end-point test loops over this list, so a new curve must be added here by hand to be
// covered.
const Ease kAllCurves[] = {Ease::Linear,  Ease::OutExpo, Ease::OutQuad, Ease::InOutSine,
                           Ease::OutBack, Ease::InBack,  Ease::Spring,  Ease::InOutSmooth};

}  // namespace

TEST(Easing, MatchesTheReferenceValues) {
  // Back and spring curves may leave the 0 to 1 range midway. In-back mirrors out-back: 1 -
  // 0.81741 = 0.18259, its value at 0.75.
  struct Case {
    const char* what;
    Ease curve;
    float at25, at50, at75;
  } cases[] = {
      {"linear", Ease::Linear, 0.25f, 0.5f, 0.75f},
      {"out-quad", Ease::OutQuad, 0.4375f, 0.75f, 0.9375f},
      {"in-out-sine", Ease::InOutSine, 0.14645f, 0.5f, 0.85355f},
      {"out-expo", Ease::OutExpo, 0.82322f, 0.96875f, 0.99448f},
      {"out-back", Ease::OutBack, 0.81741f, 1.0877f, 1.06414f},
      {"in-back", Ease::InBack, -0.06414f, -0.0877f, 0.18259f},
      {"spring", Ease::Spring, 0.66334f, 1.05102f, 0.98635f},
      {"smoothstep", Ease::InOutSmooth, 0.15625f, 0.5f, 0.84375f},
  };
  for (const Case& c : cases) {
    // The tolerance covers expected values rounded to five decimals.
    EXPECT_NEAR(eng::ease(c.curve, 0.25f), c.at25, 2e-5f) << c.what;
    EXPECT_NEAR(eng::ease(c.curve, 0.5f), c.at50, 2e-5f) << c.what;
    EXPECT_NEAR(eng::ease(c.curve, 0.75f), c.at75, 2e-5f) << c.what;
  }
}

TEST(Easing, EveryCurveStartsAtExactlyZeroAndEndsAtExactlyOne) {
  for (Ease curve : kAllCurves) {
    const int n = static_cast<int>(curve);
    EXPECT_EQ(eng::ease(curve, 0.0f), 0.0f) << "curve " << n;
    EXPECT_EQ(eng::ease(curve, 1.0f), 1.0f) << "curve " << n;
    // A tween's progress may step a hair past either end; it clamps rather than extrapolates.
    EXPECT_EQ(eng::ease(curve, -0.01f), 0.0f) << "curve " << n;
    EXPECT_EQ(eng::ease(curve, 1.01f), 1.0f) << "curve " << n;
  }
}
