#pragma once
// Turns its node endlessly about its local z: `zRotation` full turns every 20 s, linear, in real
// time (a paused game keeps it turning). A tween, so a still-scene check sees it moving.

#include "engine/component.h"

class Rotate360 : public eng::ComponentOf<Rotate360> {
 public:
  static const eng::TypeInfo& Type();

  int zRotation = 1;

 protected:
  void start() override;
};
