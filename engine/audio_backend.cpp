/*
 * Keeps one unowned backend pointer; installing swaps it and returns the previous one.
 */
#include "engine/audio_backend.h"

#include <utility>

namespace eng {
namespace {
AudioBackend* g_backend = nullptr;
}

AudioBackend* installAudioBackend(AudioBackend* backend) {
  return std::exchange(g_backend, backend);
}

AudioBackend* audioBackend() { return g_backend; }

}  // namespace eng
