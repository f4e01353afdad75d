#pragma once
// Turns its node about the world's y axis at 100 degrees a second of game time, from the world
// angles it had when it started.

#include "engine/component.h"
#include "engine/math.h"

class Rotate : public eng::ComponentOf<Rotate> {
 public:
  static const eng::TypeInfo& Type();

  eng::Vec3 angle{0};  ///< the world Euler angles being set, degrees

 protected:
  void onEnable() override;
  void onDisable() override;
  void start() override;
  void update() override;
};
