#pragma once
// The game's colours, by name, in one file: content/palette.json, an object of names and
// [red, green, blue] or [red, green, blue, alpha] values from 0 to 1. The furniture, the items,
// the UI's tints and its pictures' generators all take their colours from it, so the closets,
// their contents and the buttons stay one family.
//
// Content names a colour wherever it writes one:
//   {"palette": "wood"}                  the colour as it stands
//   {"palette": "wood", "shade": 0.85}   red, green and blue times 0.85 (kept within 0..1)
//   {"palette": "mint", "lighten": 0.3}  30 % of the way to white
//   {"palette": "glass", "alpha": 0.5}   its own alpha replaced
// (shade, then lighten, then alpha). The content loader resolves the name when the file loads:
// a name the palette lacks, or a modifier out of range, is a content error naming the field.

#include <map>
#include <string>

#include "engine/asset.h"
#include "engine/math.h"

namespace eng {

class Palette : public Asset {
 public:
  static constexpr AssetKind kAssetKind = AssetKind::Palette;
  AssetKind kind() const override { return kAssetKind; }

  /// The resource path the content loader reads it from.
  static constexpr const char* kPath = "palette";

  std::map<std::string, Color, std::less<>> colours;
};

}  // namespace eng
