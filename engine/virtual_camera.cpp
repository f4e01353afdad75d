#include "engine/virtual_camera.h"

#include <algorithm>

namespace eng {
namespace {

// Handles, not pointers: an engine torn down without lifecycle calls (tests, shutdown) leaves
// entries behind, and those must read as gone rather than dangle.
std::vector<Handle<VirtualCamera>>& enabledList() {
  static std::vector<Handle<VirtualCamera>> list;
  return list;
}

}  // namespace

const TypeInfo& VirtualCamera::Type() {
  static const TypeInfo type = describe<VirtualCamera>("VirtualCamera")
                                   .field("priority", &VirtualCamera::priority)
                                   .field("fieldOfView", &VirtualCamera::fieldOfView)
                                   .field("nearClip", &VirtualCamera::nearClip)
                                   .field("farClip", &VirtualCamera::farClip);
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
