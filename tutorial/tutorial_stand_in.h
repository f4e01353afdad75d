#pragma once
// Holds the tutorial scene's place until the guided tutorial exists: a first-time player (or
// one who picked the tutorial's closet 0) goes straight to the game scene on closet 1, the closet
// the tutorial leads to.

#include "engine/component.h"

class TutorialStandIn : public eng::ComponentOf<TutorialStandIn> {
 public:
  static const eng::TypeInfo& Type();

 protected:
  void start() override;
};
