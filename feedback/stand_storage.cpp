/*
 * Runs both movements of a stand through one slide function, to which they pass different tilts
 * and delays. The grid root is activated before the stand moves out, and showGrid follows once the
 * tweens are started, not once they end.
 */
#include "feedback/stand_storage.h"

#include "closet/storage_sounds.h"
#include "engine/media/animator.h"
#include "engine/node.h"
#include "engine/tweener.h"
#include "values/global_values.h"

namespace {

void shake(eng::Node& n) {
  for (const auto& c : n.components())
    if (auto* animator = dynamic_cast<eng::Animator*>(c.get())) animator->setTrigger("Shake");
  for (const auto& child : n.children()) shake(*child);
}

}  // namespace

const eng::TypeInfo& StandStorage::Type() {
  static const eng::TypeInfo type = eng::describe<StandStorage>("StandStorage", &Storage::Type());
  return type;
}

void StandStorage::moveOutAnimation() {
  if (eng::Node* grid = gridRoot()) grid->setActive(true);
  MoveOutStand(node());
  showGrid();
}

void StandStorage::moveInAnimation() {
  hideGrid();
  MoveInStand(node());
}

void StandStorage::MoveOutStand(eng::Node& stand) {
  slide(stand, {.slideDelay = 0, .tilt = -30, .tiltDelay = 0.5f, .soundDelay = 0});
}

void StandStorage::MoveInStand(eng::Node& stand) {
  slide(stand, {.slideDelay = 0.5f, .tilt = 0, .tiltDelay = 0, .soundDelay = 0.6f});
}

void StandStorage::slide(eng::Node& stand, const Slide& how) {
  if (const auto& clip = storageSounds().slideClipOnce; clip && GlobalValues::IsSoundOn())
    clip(node(), how.soundDelay);
  // The target is the negated z at the time of the call, so out and in must alternate and the
  // earlier slide must have ended: 1.2 goes to -1.2, and the next call brings it back to 1.2.
  eng::Tweener::moveLocal(stand, eng::Axis::Z, -stand.localPosition().z, 0.7f)
      .delay(how.slideDelay);
  eng::Tweener::rotateLocal(stand, eng::Axis::X, how.tilt, 0.5f).delay(how.tiltDelay);
  shake(stand);
}
