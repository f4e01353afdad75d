#pragma once
// A shelf: the top above it (the shelf or board over it) would hide it from its camera, so
// focusing it fades that top to 15 % opacity over 1 s and then hides the storage items resting
// on the top (its children from 1 on; child 0 stays); leaving it shows them again as the top
// starts fading back to full opacity. The grid root shows only while it is focused.
//
// Only `transparentTop[0]` is ever faded, and only when the list has 1 or 2 entries. The top's
// MeshRenderer must have a material; its first material is the one faded (the renderer's own,
// so no other node changes). A fade lasts 1 s and the camera blend out of a focused storage
// takes longer, so two fades of one shelf never overlap.

#include <vector>

#include "closet/storage.h"
#include "engine/math.h"
#include "engine/object.h"

namespace eng {
class MeshRenderer;
class Node;
}  // namespace eng

class ShelfStorage : public eng::ComponentOf<ShelfStorage, Storage> {
 public:
  static const eng::TypeInfo& Type();

  /// The nodes above the shelf that hide it from its camera.
  std::vector<eng::Handle<eng::Node>> transparentTop;
  /// The renderer whose first material is being faded; none between fades.
  eng::Handle<eng::MeshRenderer> currentTop;
  /// That material's colour when the fade began.
  eng::Color topColor{1};

  void moveOutAnimation() override;
  void moveInAnimation() override;

  /// Fades the material of `top` to alpha `value` over 1 s (a value tween on the storage node
  /// from the material's alpha, default easing): makeStoreageItemsVisible at its start,
  /// updateTransparency on every update, makeStoreageItemsHide at its end.
  void AdjustTransparency(eng::Node& top, float value);
  /// The faded material's colour := `topColor` with alpha `value`.
  void updateTransparency(float value);
  /// At the end of a fade to 0.15: every child of `top` but child 0 is hidden. Ends the fade.
  void makeStoreageItemsHide(eng::Node& top);
  /// At the start of a fade back from 0.15, with 2 children or more: every child of `top` shown.
  void makeStoreageItemsVisible(eng::Node& top);

 private:
  float currentAlpha() const;
  bool fadesItsTop() const { return transparentTop.size() == 1 || transparentTop.size() == 2; }
};
