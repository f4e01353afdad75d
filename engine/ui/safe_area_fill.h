#pragma once
// Keeps a UI element over the screen's safe area (engine/safe_area.h): its anchors follow the
// safe rectangle's share of the screen, so whatever is anchored inside it (the top bar's
// buttons, the coin counter, the home icons) stays clear of a notch, the status bar and the home
// indicator. Its own anchored position and size delta are left as authored (0 for a fill). The
// element's parent must cover the screen (a root canvas, or a full-screen element of it). Runs
// before every layout pass.

#include "engine/component.h"

namespace eng {

class SafeAreaFill : public ComponentOf<SafeAreaFill> {
 public:
  static const TypeInfo& Type();

  /// Sets the anchors of this node's RectTransform from the current engine's safe area.
  void apply();
  /// apply() of every active one in the scene.
  static void applyAll();

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace eng
