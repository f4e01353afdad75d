#include "feedback/camera_blend_controller.h"

#include <algorithm>

#include "engine/camera_blender.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/virtual_camera.h"

namespace {

constexpr int kLivePriority = 2;
constexpr int kFormerPriority = 0;

/// The after-blend callbacks outlive scenes, so they are kept by the engine, not the component.
struct AfterBlendCallbacks {
  std::vector<CallAfterBlend> list;
};

std::vector<CallAfterBlend>& afterBlendList() {
  return eng::Engine::current().registry().get<AfterBlendCallbacks>().list;
}

}  // namespace

const eng::TypeInfo& CameraBlendController::Type() {
  static const eng::TypeInfo type =
      eng::describe<CameraBlendController>("CameraBlendController")
          .field("cameraBlender", &CameraBlendController::cameraBlender)
          .field("activeCam", &CameraBlendController::activeCam);
  return type;
}

const std::vector<CallAfterBlend>& CameraBlendController::callAfterBlend() {
  return afterBlendList();
}

void CameraBlendController::AddCallAfterBlend(CallAfterBlend callback) {
  afterBlendList().push_back(std::move(callback));
}

void CameraBlendController::RemoveCallAfterBlend(const CallAfterBlend& callback) {
  auto& list = afterBlendList();
  auto last = std::find(list.rbegin(), list.rend(), callback);
  if (last != list.rend()) list.erase(std::next(last).base());
}

void CameraBlendController::SwitchToCamera(eng::Node* vCam, float blendTime) {
  startSequence(Switch(vCam, blendTime), "Switch");
}

void CameraBlendController::setPriority(eng::Node& vCam, int priority) {
  if (auto* cam = vCam.getComponent<eng::VirtualCamera>()) {
    cam->priority = priority;
  } else {
    eng::Log::error("camera switch: node \"" + vCam.name + "\" has no VirtualCamera");
  }
}

eng::Sequence CameraBlendController::Switch(eng::Handle<eng::Node> vCam, float blendTime) {
  if (cameraBlender) cameraBlender->defaultBlendSeconds = blendTime;
  if (activeCam) setPriority(*activeCam, kFormerPriority);
  activeCam = vCam;
  if (vCam) setPriority(*vCam, kLivePriority);
  // The blender picks the new priorities up in this frame's late update.
  co_await eng::endOfFrame();
  if (!afterBlendList().empty()) startSequence(WaitForBlend(), "WaitForBlend");
}

eng::Sequence CameraBlendController::WaitForBlend() {
  co_await eng::waitRealSeconds(0.1);
  while (cameraBlender && cameraBlender->isBlending()) co_await eng::nextFrame();
  if (afterBlendList().empty()) co_return;
  // Every callback present now runs, in order, even if an earlier one removes it; whatever is
  // added meanwhile is dropped with the rest when the list is emptied.
  const std::vector<CallAfterBlend> due = afterBlendList();
  for (const CallAfterBlend& callback : due)
    if (eng::Component* target = callback.target.get()) target->callOperation(callback.operation);
  afterBlendList().clear();
}
