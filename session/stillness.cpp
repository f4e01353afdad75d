#include "session/stillness.h"

#include "engine/camera_blender.h"
#include "engine/enabled_components.h"
#include "engine/engine.h"
#include "engine/media/animator.h"
#include "engine/media/particle_system.h"
#include "engine/media/video_player.h"
#include "engine/tweener.h"
#include "tools/rotate.h"

bool sceneMoves(eng::Engine& engine) {
  if (engine.pointer().held || engine.pointer().wentUp || eng::Tweener::anyTweening()) return true;
  // The kinds that move by themselves keep lists of their active ones: a look at those instead
  // of at every component of the scene, every frame.
  bool moves = false;
  eng::EnabledComponents<eng::CameraBlender>::forEach(
      engine, [&](eng::CameraBlender* b) { moves = moves || b->isBlending(); });
  eng::EnabledComponents<eng::ParticleSystem>::forEach(
      engine, [&](eng::ParticleSystem* p) { moves = moves || p->isAlive(); });
  eng::EnabledComponents<eng::Animator>::forEach(
      engine, [&](eng::Animator* a) { moves = moves || a->isMoving(); });
  eng::EnabledComponents<eng::VideoPlayer>::forEach(
      engine, [&](eng::VideoPlayer* v) { moves = moves || v->isPlaying(); });
  // A Rotate turns its node every frame.
  eng::EnabledComponents<Rotate>::forEach(engine, [&](Rotate*) { moves = true; });
  return moves;
}

bool sceneIsStill(eng::Engine& engine) {
  return engine.secondsUntilNextDue() > 0 && !sceneMoves(engine);
}
