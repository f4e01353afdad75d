#pragma once
// The loading scene's controller: after a short pause it opens the tutorial scene or the game
// scene, whichever the stored progress asks for.

#include "engine/component.h"

class Loading : public eng::ComponentOf<Loading> {
 public:
  static const eng::TypeInfo& Type();

  /// Scene to open: 2 (the game) once the tutorial is done and the current closet is not the
  /// tutorial's closet 0, otherwise 1 (the tutorial).
  static int chooseScene();

  eng::Sequence LoadAsyncScene();

 protected:
  void start() override;
};
