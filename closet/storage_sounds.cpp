/*
 * Keeps the single set of sound hooks, created on first use and returned by reference so that
 * assignments reach every storage.
 */
#include "closet/storage_sounds.h"

StorageSounds& storageSounds() {
  static StorageSounds hooks;
  return hooks;
}
