#include "engine/engine_types.h"

#include "engine/camera.h"
#include "engine/physics.h"

void registerEngineTypes() {
  eng::TypeRegistry::add(eng::Camera::Type());
  eng::TypeRegistry::add(eng::BoxCollider::Type());
}
