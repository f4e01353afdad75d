/*
 * Models voices as end times on the engine's clock. start() works out when a voice will end and
 * the queries compare that with now(), so nothing has to tick each frame. Ended voices stay in
 * voices_ until a later start() or stop() removes them, which is why find() and playingCount()
 * test the time again.
 */
#include "platform/headless/null_audio_backend.h"

#include <algorithm>
#include <limits>

#include "engine/audio/audio_clip.h"
#include "engine/engine.h"

namespace headless {
namespace {
// A frame's 1/60 s is not exact in binary; an end that lands on a frame boundary counts as reached.
constexpr double kSlack = 1e-6;
}  // namespace

double NullAudioBackend::now() {
  return eng::Engine::exists() ? eng::Engine::current().time().realTime : 0.0;
}

eng::VoiceId NullAudioBackend::start(const eng::VoiceRequest& request) {
  const double t = now();
  std::erase_if(voices_, [t](const Voice& v) { return t >= v.endsAt - kSlack; });
  // The delay counts as playing time: at 2 s, a 0.5 s delay and a 1 s clip give an end of 3.5 s.
  // Infinity less the slack is still infinity, so a loop never expires.
  const double endsAt = request.loop ? std::numeric_limits<double>::infinity()
                                     : t + request.delaySeconds + request.clip->lengthSeconds();
  voices_.push_back({next_, endsAt, request.volume});
  played_.push_back({eng::Engine::exists() ? eng::Engine::current().time().frameCount : 0,
                     request.clip->path, request.source, request.volume, request.delaySeconds,
                     request.loop});
  return next_++;
}

void NullAudioBackend::stop(eng::VoiceId voice) {
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void NullAudioBackend::setVolume(eng::VoiceId voice, float volume) {
  for (Voice& v : voices_)
    if (v.id == voice) v.volume = volume;
}

const NullAudioBackend::Voice* NullAudioBackend::find(eng::VoiceId voice) const {
  // The pointer returned is into voices_, so it must not be kept across start() or stop().
  for (const Voice& v : voices_)
    if (v.id == voice && now() < v.endsAt - kSlack) return &v;
  return nullptr;
}

bool NullAudioBackend::isPlaying(eng::VoiceId voice) const { return find(voice) != nullptr; }

int NullAudioBackend::playingCount() const {
  const double t = now();
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                        [t](const Voice& v) { return t < v.endsAt - kSlack; }));
}

float NullAudioBackend::volumeOf(eng::VoiceId voice) const {
  const Voice* v = find(voice);
  return v ? v->volume : 0;
}

}  // namespace headless
