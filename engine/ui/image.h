#pragma once
// A UI image: a sprite tinted by the colour, stretched over the element's rectangle. A filled
// image shows only the part `fillAmount` (0..1) of it: from the left (horizontal), from the
// bottom (vertical) or as a clockwise sweep from the top (radial). The fill amount always reads
// within 0..1, however it was set (code, a tween overshooting, content).

#include "engine/asset.h"
#include "engine/media/texture.h"
#include "engine/ui/graphic.h"

namespace eng {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image final : public ComponentOf<Image, Graphic> {
 public:
  static const TypeInfo& Type();

  AssetRef<Texture> sprite;  ///< none: a plain rectangle of the colour
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;

  float fillAmount() const;
  void setFillAmount(float amount);

 private:
  float fillAmount_ = 1;
};

}  // namespace eng
