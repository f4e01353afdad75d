#include "engine/engine_types.h"

#include "engine/audio/audio_source.h"
#include "engine/camera.h"
#include "engine/media/animator.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/particle_system.h"
#include "engine/media/video_player.h"
#include "engine/physics.h"
#include "engine/rect_transform.h"

void registerEngineTypes() {
  eng::TypeRegistry::add(eng::Camera::Type());
  eng::TypeRegistry::add(eng::BoxCollider::Type());
  eng::TypeRegistry::add(eng::RectTransform::Type());
  eng::TypeRegistry::add(eng::AudioSource::Type());
  eng::TypeRegistry::add(eng::ParticleSystem::Type());
  eng::TypeRegistry::add(eng::Animator::Type());
  eng::TypeRegistry::add(eng::MeshFilter::Type());
  eng::TypeRegistry::add(eng::MeshRenderer::Type());
  eng::TypeRegistry::add(eng::SkinnedMeshRenderer::Type());
  eng::TypeRegistry::add(eng::VideoPlayer::Type());
}
