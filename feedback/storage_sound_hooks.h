#pragma once
// Storages sit below the sound manager, so they play through the hooks of closet/storage_sounds.h;
// this points those hooks at the run's sound manager.

/// Points the storage sound hooks at `SoundManager::instance`, whenever it exists.
void connectStorageSounds();
