#include "engine/engine_types.h"

#include "engine/camera.h"
#include "engine/camera_blender.h"
#include "engine/physics.h"
#include "engine/rect_transform.h"
#include "engine/virtual_camera.h"

void registerEngineTypes() {
  eng::TypeRegistry::add(eng::Camera::Type());
  eng::TypeRegistry::add(eng::BoxCollider::Type());
  eng::TypeRegistry::add(eng::RectTransform::Type());
  eng::TypeRegistry::add(eng::VirtualCamera::Type());
  eng::TypeRegistry::add(eng::CameraBlender::Type());
}
