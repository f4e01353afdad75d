#include "engine/virtual_camera.h"

#include <algorithm>

#include "engine/engine.h"

namespace eng {
namespace {

/// The current engine's enabled virtual cameras, in activation order. Handles, not pointers: a
/// scene torn down without lifecycle calls (tests, shutdown) leaves entries behind, and those
/// must read as gone rather than dangle.
struct EnabledVirtualCameras {
  std::vector<Handle<VirtualCamera>> list;
};

std::vector<Handle<VirtualCamera>>& enabledList() {
  return Engine::current().registry().get<EnabledVirtualCameras>().list;
}

}  // namespace

const TypeInfo& VirtualCamera::Type() {
  static const TypeInfo type = describe<VirtualCamera>("VirtualCamera")
                                   .field("priority", &VirtualCamera::priority)
                                   .field("fieldOfView", &VirtualCamera::fieldOfView)
                                   .field("nearClip", &VirtualCamera::nearClip)
                                   .field("farClip", &VirtualCamera::farClip)
                                   .field("frameMin", &VirtualCamera::frameMin)
                                   .field("frameMax", &VirtualCamera::frameMax);
  return type;
}

const std::vector<Handle<VirtualCamera>>& VirtualCamera::enabledInActivationOrder() {
  std::erase_if(enabledList(), [](const Handle<VirtualCamera>& h) { return !h; });
  return enabledList();
}

void VirtualCamera::onEnable() {
  auto& list = enabledList();
  std::erase(list, Handle<VirtualCamera>(this));
  list.emplace_back(this);
}

void VirtualCamera::onDisable() { std::erase(enabledList(), Handle<VirtualCamera>(this)); }

}  // namespace eng
