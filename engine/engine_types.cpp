/*
 * Adds the engine's component types to the type registry one by one, after the asset loaders, so
 * that content files can use them. The list is written out by hand: a type joins it through its
 * own add line in the function below, with its header included above. A new component therefore
 * needs both.
 */
#include "engine/engine_types.h"

#include "engine/asset_loaders.h"
#include "engine/audio/audio_source.h"
#include "engine/camera.h"
#include "engine/camera_blender.h"
#include "engine/media/animator.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/occlusion_box.h"
#include "engine/media/particle_system.h"
#include "engine/media/primitive_mesh.h"
#include "engine/media/video_player.h"
#include "engine/physics.h"
#include "engine/rect_transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/free_area_fit.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/safe_area_fill.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/virtual_camera.h"

// Sits outside namespace eng, as the header declares it, hence the eng:: on each type. It keeps no
// record of having run, so a second call repeats the loaders and every add.
void registerEngineTypes() {
  registerEngineLoaders();
  eng::TypeRegistry::add(eng::Camera::Type());
  eng::TypeRegistry::add(eng::BoxCollider::Type());
  eng::TypeRegistry::add(eng::RectTransform::Type());
  eng::TypeRegistry::add(eng::VirtualCamera::Type());
  eng::TypeRegistry::add(eng::CameraBlender::Type());
  eng::TypeRegistry::add(eng::Canvas::Type());
  eng::TypeRegistry::add(eng::CanvasScaler::Type());
  eng::TypeRegistry::add(eng::CanvasGroup::Type());
  eng::TypeRegistry::add(eng::Image::Type());
  eng::TypeRegistry::add(eng::Text::Type());
  eng::TypeRegistry::add(eng::Button::Type());
  eng::TypeRegistry::add(eng::ScrollRect::Type());
  eng::TypeRegistry::add(eng::HorizontalLayoutGroup::Type());
  eng::TypeRegistry::add(eng::SafeAreaFill::Type());
  eng::TypeRegistry::add(eng::FreeAreaFit::Type());
  eng::TypeRegistry::add(eng::EventSystem::Type());
  eng::TypeRegistry::add(eng::AudioSource::Type());
  eng::TypeRegistry::add(eng::ParticleSystem::Type());
  eng::TypeRegistry::add(eng::Animator::Type());
  // MeshFilter holds the mesh that a MeshRenderer on the same node draws, so the pair needs both
  // types registered; SkinnedMeshRenderer carries its mesh itself.
  eng::TypeRegistry::add(eng::MeshFilter::Type());
  eng::TypeRegistry::add(eng::MeshRenderer::Type());
  eng::TypeRegistry::add(eng::SkinnedMeshRenderer::Type());
  eng::TypeRegistry::add(eng::PrimitiveMesh::Type());
  eng::TypeRegistry::add(eng::OcclusionBox::Type());
  eng::TypeRegistry::add(eng::VideoPlayer::Type());
}
