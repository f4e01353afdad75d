// The scene half of Animations: closet doors, items dropping in, undo-mode wobbles and the
// appreciation of a filled storage.

#include "engine/log.h"
#include "engine/media/particle_system.h"
#include "engine/node.h"
#include "engine/tweener.h"
#include "engine/ui/image.h"
#include "feedback/animations.h"
#include "feedback/sound_manager.h"
#include "values/global_values.h"

namespace {

constexpr float kDoorOpenDegrees = -135;
constexpr float kDoorOpenSeconds = 1.2f;
constexpr float kDoorCloseSeconds = 0.9f;
constexpr float kDoorSoundDelay = 0.75f;
constexpr float kSmokeDelay = 1.1f;

constexpr float kItemScale = 200;
constexpr float kItemTilt = -90;
constexpr float kDropSeconds = 0.31f;

constexpr float kEggShake = 30;
constexpr float kItemShake = 10;
constexpr float kShakeCycleSeconds = 0.2f;

// The angle is an absolute local y rotation, -135 for open and 0 for closed, so repeating a call
// does not turn the door further. A null door is ignored.
void swingDoor(eng::Node* door, float degrees, float seconds) {
  if (door)
    eng::Tweener::rotateLocal(*door, eng::Axis::Y, degrees, seconds).ease(eng::Ease::Linear);
}

}  // namespace

void Animations::OpenCloset(eng::Node* Freezer, bool openFreezer, eng::Node* Fridge,
                            bool openFridge) {
  if (SoundManager* sound = SoundManager::instance.get())
    sound->PlayDoorsSound(SoundType::doorsOpen);
  if (openFreezer) swingDoor(Freezer, kDoorOpenDegrees, kDoorOpenSeconds);
  if (openFridge) swingDoor(Fridge, kDoorOpenDegrees, kDoorOpenSeconds);
}

// Smoke effect 0 belongs to Freezer and 1 to Fridge. A door takes 0.9 s to close; the sound starts
// at 0.75 s, just before it shuts, and the smoke at 1.1 s, 0.2 s after.
void Animations::CloseCloset(eng::Node* Freezer, bool closeFreezer, eng::Node* Fridge,
                             bool closeFridge,
                             const std::vector<eng::Handle<eng::ParticleSystem>>& smokeEffects) {
  if (SoundManager* sound = SoundManager::instance.get(); sound && GlobalValues::IsSoundOn())
    eng::Tweener::playClipOnce(node(), sound->doorsClose, kDoorSoundDelay);
  // A list with fewer than two effects is allowed: the missing one becomes an empty handle, which
  // playParticle skips after its wait.
  auto smoke = [&smokeEffects](size_t i) {
    return i < smokeEffects.size() ? smokeEffects[i] : eng::Handle<eng::ParticleSystem>();
  };
  if (closeFreezer) {
    swingDoor(Freezer, 0, kDoorCloseSeconds);
    startSequence(playParticle(smoke(0), kSmokeDelay), "playParticle");
  }
  if (closeFridge) {
    swingDoor(Fridge, 0, kDoorCloseSeconds);
    startSequence(playParticle(smoke(1), kSmokeDelay), "playParticle");
  }
}

// Takes the handle by value because the wait outlasts the caller's reference to the list, and
// tests it afterwards because the particle system may be gone by then.
eng::Sequence Animations::playParticle(eng::Handle<eng::ParticleSystem> ps, float waitTime) {
  co_await eng::waitSeconds(waitTime);
  if (ps) ps->play();
}

// Sets the final pose first; the from() tweens then lead into it, with scale going from 100 to 200
// and x tilt from 0 to -90 in 0.31 s. The sound plays even when there is no item.
void Animations::PlaceItem(eng::Node* item, eng::Vec3 pos, StorageType) {
  if (SoundManager* sound = SoundManager::instance.get()) sound->PlaySound(SoundType::itemPlacing);
  if (!item) return;
  item->setLocalPosition(pos);
  item->setLocalScale(eng::Vec3(kItemScale));
  item->setLocalEulerAngles({kItemTilt, 0, 0});
  eng::Tweener::scale(*item, eng::Vec3(kItemScale / 2), kDropSeconds).from();
  eng::Tweener::rotateLocal(*item, eng::Axis::X, 0, kDropSeconds).from();
}

// Shakes only the z scale of each child, in repeating 0.2 s cycles that go on until
// StopShakeUndoItems is called for the same storage.
void Animations::ShakeUndoItems(eng::Node* storage, StorageType storageType, Storage*) {
  if (!storage) return;
  const float strength = storageType == StorageType::eggs ? kEggShake : kItemShake;
  for (const auto& item : storage->children())
    eng::Tweener::shake(*item, eng::TweenProperty::Scale, {0, 0, strength}, kShakeCycleSeconds)
        .ease(eng::Ease::Linear)
        .loop(eng::Loop::Restart);
}

void Animations::StopShakeUndoItems(eng::Node* storage, StorageType) {
  if (!storage) return;
  for (const auto& item : storage->children()) {
    // The shake can be cut off mid-cycle, so the scale is put back to the one PlaceItem gives.
    // Stopping comes first, or a running tween could overwrite it.
    eng::Tweener::stop(*item);
    item->setLocalScale(eng::Vec3(kItemScale));
  }
}

void Animations::ShowAnimatedText(TextType) {
  const int entries = static_cast<int>(appreciationTexts.size());
  if (entries == 0) {
    eng::Log::dev("ShowAnimatedText: no appreciation entries");
    return;
  }
  // With one entry there is nothing else to draw: it is shown every time.
  int index = 0;
  // Draws again until the index differs from the last one, so no entry comes twice running. With 3
  // entries and 1 shown last, only 0 or 2 ends the loop; two entries are the least for which it
  // can end.
  if (entries > 1) {
    std::uniform_int_distribution<int> draw(0, entries - 1);
    do index = draw(random_);
    while (index == prevIndex);
  }
  currIndex = prevIndex = index;
  if (SoundManager* sound = SoundManager::instance.get()) sound->Appreciate(index);
  if (!appriciationImg) return;
  // The index was drawn from the size of appreciationTexts, so it is checked against the sprite
  // list separately; without a matching sprite the image keeps its present one.
  if (currIndex < static_cast<int>(appreciationSprites.size()))
    appriciationImg->sprite = appreciationSprites[currIndex];
  appriciationImg->node().setActive(true);
}
