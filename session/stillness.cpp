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
    if (auto* blender = dynamic_cast<eng::CameraBlender*>(c); blender && blender->isBlending())
      return true;
    if (auto* particles = dynamic_cast<eng::ParticleSystem*>(c); particles && particles->isAlive())
      return true;
    if (auto* animator = dynamic_cast<eng::Animator*>(c); animator && animator->isMoving())
      return true;
    if (auto* video = dynamic_cast<eng::VideoPlayer*>(c); video && video->isPlaying()) return true;
    if (dynamic_cast<Rotate*>(c)) return true;  // it turns its node every frame
  }
  return false;
}

bool sceneIsStill(eng::Engine& engine) {
  return engine.secondsUntilNextDue() > 0 && !sceneMoves(engine);
}
