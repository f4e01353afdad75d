/*
 * Fills the storage sound hooks with lambdas that look up the sound manager on each call, so
 * connecting them before one exists works.
 */
#include "feedback/storage_sound_hooks.h"

#include "closet/storage_sounds.h"
#include "engine/tweener.h"
#include "feedback/sound_manager.h"

void connectStorageSounds() {
  storageSounds() = {
      [] {
        if (SoundManager* s = SoundManager::instance.get()) s->PlaySound(SoundType::boxSlideOut);
      },
      [] {
        if (SoundManager* s = SoundManager::instance.get()) s->PlaySound(SoundType::breakIce);
      },
      [](eng::Node& node, float delaySeconds) {
        // This bypasses PlaySound, so the caller checks the sound setting.
        if (SoundManager* s = SoundManager::instance.get())
          eng::Tweener::playClipOnce(node, s->GetAudioClip(SoundType::boxSlideOut), delaySeconds);
      },
  };
}
