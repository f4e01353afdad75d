// The buttons as a player reads them, on the game scene's HUD and the menu canvas: every label
// stands out from the button under it by WCAG's 4.5 : 1, measured on the button's own picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/media/texture.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/menu_fixture.h"

namespace {

void forEachNode(eng::Node& n, const std::function<void(eng::Node&)>& visit) {
  visit(n);
  for (const auto& child : n.children()) forEachNode(*child, visit);
}

/// WCAG's relative luminance of a colour with sRGB channels 0 to 1.
double luminance(double r, double g, double b) {
  const auto lin = [](double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

/// The mean luminance of the opaque pixels in the middle of `image` (a fifth in from either side,
/// a quarter down from the top to a quarter up from the bottom, where a label sits), tinted by
/// `tint`.
double faceLuminance(const eng::RgbaImage& image, eng::Color tint) {
  double sum = 0;
  int count = 0;
  for (int y = image.height / 4; y < image.height * 3 / 4; ++y)
    for (int x = image.width / 5; x < image.width * 4 / 5; ++x) {
      const std::uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
      if (p[3] < 230) continue;
      sum += luminance(p[0] / 255.0 * tint.x, p[1] / 255.0 * tint.y, p[2] / 255.0 * tint.z);
      ++count;
    }
  return count ? sum / count : 0;
}

eng::Vec2 centreOf(const eng::RectTransform& rt) {
  const auto c = rt.worldCorners();
  return eng::Vec2((c[0] + c[2]) * 0.5f);
}

bool inside(eng::Vec2 p, const eng::RectTransform& rt) {
  const auto c = rt.worldCorners();
  return p.x >= std::min(c[0].x, c[2].x) && p.x <= std::max(c[0].x, c[2].x) &&
         p.y >= std::min(c[0].y, c[2].y) && p.y <= std::max(c[0].y, c[2].y);
}

class ButtonLook : public MenuFixture {};

}  // namespace

TEST_F(ButtonLook, EveryLabelStandsOutFromItsButtonByFourAndAHalfToOne) {
  boot(1);
  int measured = 0;
  const auto check = [&](eng::Node& node) {
    const auto* button = node.getComponent<eng::Button>();
    const auto* fill = node.getComponent<eng::Image>();
    if (!button || !fill || !fill->sprite) return;
    eng::RgbaImage scratch;
    std::string error;
    const eng::RgbaImage* pixels = fill->sprite->pixels(scratch, &error);
    ASSERT_NE(pixels, nullptr) << error;
    const double face = faceLuminance(*pixels, fill->color);
    const auto* box = node.getComponent<eng::RectTransform>();
    for (const auto& child : node.children()) {
      const auto* label = child->getComponent<eng::Text>();
      const auto* place = child->getComponent<eng::RectTransform>();
      if (!label || label->text.empty() || !box || !place) continue;
      if (!inside(centreOf(*place), *box)) continue;  // a caption beside the button
      const eng::Color c = label->color;
      const double ratio = contrast(luminance(c.x, c.y, c.z), face);
      EXPECT_GE(ratio, 4.5) << node.name << " \"" << label->text << "\" on " << fill->sprite->path;
      ++measured;
    }
  };
  // The scene's roots hold the menu canvas too.
  for (const auto& root : engine().scene().roots()) forEachNode(*root, check);
  EXPECT_GT(measured, 10) << "the HUD's and the menu's labelled buttons were all found";
}
