/*
 * Decides whether the scene can be left undrawn, asking the engine-wide questions first and then
 * walking the components until one of them moves.
 */
#include "session/stillness.h"

#include "engine/camera_blender.h"
#include "engine/engine.h"
#include "engine/media/particle_system.h"
#include "engine/scheduler.h"
#include "engine/tweener.h"
#include "tools/rotate.h"

bool sceneIsStill(eng::Engine& engine) {
  if (engine.pointer().held || engine.pointer().wentUp || eng::Tweener::anyTweening()) return false;
  if (engine.scheduler().secondsUntilNextDue() <= 0) return false;
  for (eng::Component* c : engine.scene().components()) {
    // A disabled component is passed over, so a switched-off Rotate does not keep the scene awake.
    if (!c || !c->isActiveAndEnabled()) continue;
    if (auto* blender = dynamic_cast<eng::CameraBlender*>(c); blender && blender->isBlending())
      return false;
    if (auto* particles = dynamic_cast<eng::ParticleSystem*>(c); particles && particles->isAlive())
      return false;
    if (dynamic_cast<Rotate*>(c)) return false;  // it turns its node every frame
  }
  return true;
}
