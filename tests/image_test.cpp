/*
 * Sets an image's fill amount through its setter and through its reflected content field, and
 * expects both ways to clamp alike.
 */
#include "engine/ui/image.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/probe.h"

TEST(Image, FillAmountStaysWithinZeroAndOne) {
  struct Case {
    float set, reads;
  };
  // NaN needs its own entry: it fails every comparison, so a plain clamp could let it through.
  const Case cases[] = {{-0.5f, 0}, {0, 0}, {0.3f, 0.3f}, {1, 1}, {1.7f, 1}, {NAN, 0}};
  EngineFixture f;
  auto* image = f.node("fill")->addComponent<eng::Image>();
  const eng::FieldInfo* field = eng::Image::Type().field("fillAmount");
  ASSERT_NE(field, nullptr);
  for (const Case& c : cases) {
    image->setFillAmount(c.set);
    EXPECT_EQ(image->fillAmount(), c.reads) << "set " << c.set;
    std::string why;
    ASSERT_TRUE(field->set(*image, static_cast<double>(c.set), &why)) << why;
    EXPECT_EQ(image->fillAmount(), c.reads) << "from content " << c.set;
  }
}
