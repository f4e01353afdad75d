#pragma once
// Keeps a panel wholly where the player can see and touch it: inside the screen's safe area,
// above the banner's band (eng::bannerBand), `topReserve` canvas units below the safe area's top
// (room for the top bar's buttons and the coin counter) and `margin` units from each of those
// edges. The panel's picture at its own size is the rectangle `contentMin` .. `contentMin` +
// `contentSize` in this node's units (its ribbon and close button included). Before every
// layout pass the node's local scale becomes the largest, at most 1, at which that rectangle fits
// the free area, and its local x and y the least move that puts it inside: a panel that fits
// where it was drawn stays there.
//
// The node is a plain node (no RectTransform) and its parent rests at its canvas's centre,
// unscaled: a panel's content box, which the panel's own animations scale and slide, holding
// this node and through it the panel's picture. The fit reads the rest position, never the
// animation's, so a panel popping in grows into its fitted place.

#include "engine/component.h"
#include "engine/enabled_components.h"
#include "engine/math.h"
#include "engine/rect_transform.h"

namespace eng {

class FreeAreaFit : public ComponentOf<FreeAreaFit> {
 public:
  static const TypeInfo& Type();

  Vec2 contentMin{-50};
  Vec2 contentSize{100};
  float topReserve = 0;
  float margin = 0;

  /// The free area in canvas units about the canvas's centre, on the current screen.
  Rect freeArea() const;
  void fit();
  /// fit() of every active one in the scene.
  static void fitAll();
  /// Calls `visit` with every active one in the scene, in the order they joined it.
  template <class Visit>
  static void forEachActive(Visit&& visit);

 protected:
  void onEnable() override;
  void onDisable() override;
};

template <class Visit>
void FreeAreaFit::forEachActive(Visit&& visit) {
  EnabledComponents<FreeAreaFit>::forEach([&visit](FreeAreaFit* f) { visit(*f); });
}

}  // namespace eng
