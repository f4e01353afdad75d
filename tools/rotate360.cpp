/*
 * Starts one endless tween and needs no per-frame code.
 */
#include "tools/rotate360.h"

#include "engine/node.h"
#include "engine/tweener.h"

namespace {
constexpr float kSecondsPerLoop = 20;
}

const eng::TypeInfo& Rotate360::Type() {
  static const eng::TypeInfo type =
      eng::describe<Rotate360>("Rotate360").field("zRotation", &Rotate360::zRotation);
  return type;
}

void Rotate360::start() {
  // One turn is 360 degrees in 20 s, or 18 a second; restarting after whole turns shows no jump.
  eng::Tweener::rotateLocal(node(), eng::Axis::Z, 360.0f * static_cast<float>(zRotation),
                            kSecondsPerLoop)
      .by()
      .ease(eng::Ease::Linear)
      .loop(eng::Loop::Restart)
      .realTime();
}
