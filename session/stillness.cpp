#include "session/stillness.h"

#include "engine/camera_blender.h"
#include "engine/engine.h"
#include "engine/media/animator.h"
#include "engine/media/particle_system.h"
#include "engine/media/video_player.h"
#include "engine/tweener.h"
#include "tools/rotate.h"

bool sceneMoves(eng::Engine& engine) {
  if (engine.pointer().held || engine.pointer().wentUp || eng::Tweener::anyTweening()) return true;
  for (eng::Component* c : engine.scene().components()) {
    if (!c || !c->isActiveAndEnabled()) continue;
    // None of these kinds has subclasses.
    if (auto* blender = eng::exactly<eng::CameraBlender>(c); blender && blender->isBlending())
      return true;
    if (auto* particles = eng::exactly<eng::ParticleSystem>(c); particles && particles->isAlive())
      return true;
    if (auto* animator = eng::exactly<eng::Animator>(c); animator && animator->isMoving())
      return true;
    if (auto* video = eng::exactly<eng::VideoPlayer>(c); video && video->isPlaying()) return true;
    if (eng::exactly<Rotate>(c)) return true;  // it turns its node every frame
  }
  return false;
}

bool sceneIsStill(eng::Engine& engine) {
  return engine.secondsUntilNextDue() > 0 && !sceneMoves(engine);
}
