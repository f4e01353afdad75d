#include "feedback/toast.h"

#include <algorithm>
#include <limits>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "feedback/store_trouble_toast.h"

namespace {

constexpr float kFadeStep = 0.05f;
constexpr double kFadeWait = 0.01;  // at least a frame: a fade takes 20 frames or more

}  // namespace

const eng::TypeInfo& Toast::Type() {
  static const eng::TypeInfo type = eng::describe<Toast>("Toast")
                                        .field("toastText", &Toast::toastText)
                                        .field("toastDuration", &Toast::toastDuration)
                                        .field("message", &Toast::message)
                                        .field("canvasGroup", &Toast::canvasGroup);
  return type;
}

void Toast::start() {
  instance = this;
  if (!canvasGroup) canvasGroup = node().getComponent<eng::CanvasGroup>();
  if (canvasGroup) {
    canvasGroup->blocksRaycasts = false;
    canvasGroup->interactable = false;
    canvasGroup->alpha = 0;
  }
  if (eng::Node* label = node().child(0)) toastText = label->getComponent<eng::Text>();
  // Drawn last among its siblings, so above them.
  node().setSiblingIndex(std::numeric_limits<int>::max());
  StoreTroubleToast::tellOnce();  // the first toast of a run says what the store could not do
}

void Toast::Show(const std::string& s, int duration) {
  if (Toast* toast = instance.get()) {
    toast->ShowToast(s, duration);
  } else {
    eng::Log::dev("There is no toast object in the scene.");
  }
}

void Toast::ShowToast(const std::string& s, int duration) {
  shown.push_back({eng::Time::frameCount(), s, duration});
  message = s;
  toastDuration = duration;
  // Stopped whether or not it is visible: a fade-out in its last wait reads alpha 0 and would
  // otherwise wake up to fight the new fade-in.
  stopSequence("MakeToast");
  startSequence(MakeToast(), "MakeToast");
}

eng::Sequence Toast::MakeToast() {
  if (!canvasGroup) co_return;
  if (toastText) toastText->text = message;
  canvasGroup->alpha = 0;
  while (canvasGroup && canvasGroup->alpha < 1) {
    canvasGroup->alpha = std::min(1.0f, canvasGroup->alpha + kFadeStep);
    co_await eng::waitRealSeconds(kFadeWait);
  }
  co_await eng::waitRealSeconds(toastDuration);
  while (canvasGroup && canvasGroup->alpha > 0) {
    canvasGroup->alpha = std::max(0.0f, canvasGroup->alpha - kFadeStep);
    co_await eng::waitRealSeconds(kFadeWait);
  }
}

void Toast::lateUpdate() {
  if (toastText) toastText->text = message;
}
