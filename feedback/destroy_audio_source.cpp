/*
 * Polls an audio source on fixed steps and destroys its node once playback is over; start must
 * come first, as it finds the source and arms the check.
 */
#include "feedback/destroy_audio_source.h"

#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/node.h"

const eng::TypeInfo& DestroyAudioSource::Type() {
  static const eng::TypeInfo type = eng::describe<DestroyAudioSource>("DestroyAudioSource")
                                        .field("audioSource", &DestroyAudioSource::audioSource);
  return type;
}

void DestroyAudioSource::start() {
  audioSource = node().getComponent<eng::AudioSource>();
  watching_ = true;
}

void DestroyAudioSource::fixedUpdate() {
  if (watching_ && (!audioSource || !audioSource->isPlaying()))
    eng::Engine::current().destroy(&node());
}
