#pragma once
// Sounds and haptics of the menus, through the run's sound manager when there is one (it applies
// the player's sound and vibration settings).

#include "feedback/sound_manager.h"

inline void menuSound(SoundType type) {
  if (SoundManager* sounds = SoundManager::instance.get()) sounds->PlaySound(type);
}

inline void menuVibrate(float intensity, float sharpness) {
  if (SoundManager* sounds = SoundManager::instance.get()) sounds->Vibrate(intensity, sharpness);
}
