#include "engine/engine_types.h"

#include "engine/camera.h"
#include "engine/physics.h"
#include "engine/rect_transform.h"

void registerEngineTypes() {
  eng::TypeRegistry::add(eng::Camera::Type());
  eng::TypeRegistry::add(eng::BoxCollider::Type());
  eng::TypeRegistry::add(eng::RectTransform::Type());
}
