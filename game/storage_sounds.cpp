/*
 * Keeps one shared set of hooks that play storage sounds; once connected, each looks up the sound
 * manager when it runs, so a call made while there is none stays silent.
 */
#include "game/storage_sounds.h"

#include "engine/tweener.h"
#include "feedback/sound_manager.h"

StorageSounds& storageSounds() {
  static StorageSounds hooks;
  return hooks;
}

void connectStorageSounds() {
  storageSounds() = {
      [] {
        if (SoundManager* s = SoundManager::instance.get()) s->PlaySound(SoundType::boxSlideOut);
      },
      [] {
        if (SoundManager* s = SoundManager::instance.get()) s->PlaySound(SoundType::breakIce);
      },
      [](eng::Node& node, float delaySeconds) {
        if (SoundManager* s = SoundManager::instance.get())
          eng::Tweener::playClipOnce(node, s->GetAudioClip(SoundType::boxSlideOut), delaySeconds);
      },
  };
}
