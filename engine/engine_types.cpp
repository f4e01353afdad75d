#include "engine/engine_types.h"

#include "engine/camera.h"
#include "engine/camera_blender.h"
#include "engine/physics.h"
#include "engine/rect_transform.h"
#include "engine/virtual_camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

void registerEngineTypes() {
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
  eng::TypeRegistry::add(eng::EventSystem::Type());
}
