#pragma once
// A hanger rail: focused, it only shows its grid (built the first time); put back, it hides it.
// No tween, no sound. Its `storageType` is always hang, and the level controller refuses a
// basket whose hanging items are taller than `hangerHeight`.

#include "closet/storage.h"

class HangerStorage : public eng::ComponentOf<HangerStorage, Storage> {
 public:
  static const eng::TypeInfo& Type();

  int hangerHeight = 0;  ///< the tallest hanging item the rail takes

  void moveOutAnimation() override { showGrid(); }
  void moveInAnimation() override { hideGrid(); }
};
