#pragma once
// A canvas group acts on its node's whole UI subtree: `alpha` multiplies the opacity of
// everything under it, `blocksRaycasts` false lets touches fall through every element under it
// (to whatever lies below), `interactable` false makes every button under it ignore presses.
// Groups nest: alphas multiply, and each flag holds only when every enabled group on the way up
// allows it. Disabled groups have no effect.

#include "engine/component.h"

namespace eng {

class CanvasGroup final : public ComponentOf<CanvasGroup> {
 public:
  static const TypeInfo& Type();

  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  struct State {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  /// What the enabled groups on `node` and its ancestors add up to.
  static State inherited(const Node& node);
};

}  // namespace eng
