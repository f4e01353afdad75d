/*
 * Logs each start, with an empty path when the request has no clip, then returns the output
 * backend's own voice id.
 */
#include "session/recording_audio.h"

#include "engine/audio/audio_clip.h"
#include "engine/engine.h"

eng::VoiceId RecordingAudio::start(const eng::VoiceRequest& request) {
  const long frame = eng::Engine::exists() ? eng::Engine::current().time().frameCount : 0;
  played_.push_back({frame, request.clip ? request.clip->path : std::string(), request.source});
  return output_.start(request);
}
