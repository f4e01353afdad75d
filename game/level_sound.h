#pragma once
// Plays a sound effect of the level through the run's sound manager, when there is one.

#include "feedback/sound_manager.h"

inline void playSound(SoundType type) {
  if (SoundManager* sounds = SoundManager::instance.get()) sounds->PlaySound(type);
}
