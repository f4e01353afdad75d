/*
 * Plays the engine's audio clips through SDL_mixer, one mixer channel per sounding voice. A
 * started voice either gets a channel at once or waits, with a negative channel, until update
 * finds it due; update also drops voices that ended or failed. Clips are converted to the device's
 * format on first use and cached until the backend goes. The audio thread shares only the finish
 * counters with this code, and an optional recorder is told of starts, stops and volume changes.
 */
#include "platform/sdl/mixer_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>

#include "engine/audio/audio_clip.h"
#include "engine/engine.h"

namespace sdl {
namespace {

constexpr int kFirstChannels = 16;
constexpr int kMaxChannels = 256;

/// Finishes per channel, written by SDL_mixer's audio thread.
std::array<std::atomic<unsigned>, kMaxChannels> g_finishes;

void channelFinished(int channel) {
  if (channel >= 0 && channel < kMaxChannels) g_finishes[channel].fetch_add(1);
}

double now() { return eng::Engine::exists() ? eng::Engine::current().time().realTime : 0.0; }

int mixVolume(float volume) {
  // The lower clamp matters because Mix_Volume takes a negative volume as a query and changes
  // nothing. With MIX_MAX_VOLUME at 128, 0.5 becomes 64 and 1.7 becomes 128.
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

/// A clip in the device's format; the chunk points into `data`.
struct MixerAudioBackend::Chunk {
  eng::AssetRef<eng::AudioClip> clip;  ///< kept so its address is never reused as a key
  std::vector<Uint8> data;
  Mix_Chunk* chunk = nullptr;
  // Runs before `data` is destroyed, so the mixer lets go of the chunk while its samples still
  // exist. A chunk decoded from an encoded stream owns its samples and leaves `data` empty.
  ~Chunk() {
    if (chunk) Mix_FreeChunk(chunk);
  }
};

AudioSubsystem::AudioSubsystem() : up_(SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {}

AudioSubsystem::~AudioSubsystem() {
  if (up_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(eng::AudioBackend* recorder,
                                                           std::string* why) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (why) *why = SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0 &&
      Mix_OpenAudio(22050, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    if (why) *why = Mix_GetError();
    // No backend exists yet whose destructor would balance the SDL_InitSubSystem above.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend(recorder));
  backend->channels_ = Mix_AllocateChannels(kFirstChannels);
  for (auto& f : g_finishes) f.store(0);
  Mix_ChannelFinished(channelFinished);
  return backend;
}

MixerAudioBackend::MixerAudioBackend(eng::AudioBackend* recorder) : recorder_(recorder) {}

MixerAudioBackend::~MixerAudioBackend() {
  // Channels halt first so that none still reads samples when the chunks are freed, and the chunks
  // go while the mixer is still open.
  Mix_HaltChannel(-1);
  Mix_ChannelFinished(nullptr);
  chunks_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioBackend::chunkFor(const eng::AssetRef<eng::AudioClip>& clip) {
  auto it = chunks_.find(clip.get());
  if (it != chunks_.end()) return it->second->chunk;
  if (const auto& stream = clip->encoded(); !stream.empty()) {
    // SDL_mixer decodes the Ogg Vorbis stream into the device's format.
    auto made = std::make_unique<Chunk>();
    made->clip = clip;
    made->chunk =
        Mix_LoadWAV_RW(SDL_RWFromConstMem(stream.data(), static_cast<int>(stream.size())), 1);
    if (!made->chunk) return nullptr;
    Mix_Chunk* chunk = made->chunk;
    chunks_.emplace(clip.get(), std::move(made));
    return chunk;
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels()),
                        clip->sampleRate(), format, static_cast<Uint8>(channels), rate) < 0)
    return nullptr;
  auto made = std::make_unique<Chunk>();
  made->clip = clip;
  const auto& samples = clip->interleaved();
  cvt.len = static_cast<int>(samples.size() * sizeof(std::int16_t));
  // The conversion works in place, so the buffer must hold its largest intermediate size: one
  // second of 16-bit mono at 22050 Hz is 44100 bytes, but 176400 as 16-bit stereo at 44100 Hz.
  made->data.resize(static_cast<size_t>(cvt.len) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
  std::copy_n(reinterpret_cast<const Uint8*>(samples.data()), cvt.len, made->data.begin());
  cvt.buf = made->data.data();
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
  made->data.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
  // The chunk keeps this pointer instead of copying, so `data` must have its final size by now.
  made->chunk = Mix_QuickLoad_RAW(made->data.data(), static_cast<Uint32>(made->data.size()));
  if (!made->chunk) return nullptr;
  Mix_Chunk* chunk = made->chunk;
  chunks_.emplace(clip.get(), std::move(made));
  return chunk;
}

bool MixerAudioBackend::begin(Voice& v) {
  Mix_Chunk* chunk = chunkFor(v.clip);
  if (!chunk) return false;
  int channel = Mix_PlayChannel(-1, chunk, v.loop ? -1 : 0);
  // With every channel busy the pool doubles, from 16 up to 256 at most, and the voice tries once
  // more; at the limit it fails.
  if (channel < 0 && channels_ < kMaxChannels) {
    channels_ = Mix_AllocateChannels(std::min(channels_ * 2, kMaxChannels));
    channel = Mix_PlayChannel(-1, chunk, v.loop ? -1 : 0);
  }
  if (channel < 0 || channel >= kMaxChannels) return false;
  // Mix_PlayChannel ran under the audio lock, so the finish of whatever played on this channel
  // before has been counted already.
  v.channel = channel;
  v.finishes = g_finishes[channel].load();
  Mix_Volume(channel, mixVolume(v.volume));
  return true;
}

// Comparing counts also works after the channel is reused. If a voice began at count 5 and its
// sound finished, the count is 6; the next voice there remembers 6, so the first stays ended while
// the second plays.
bool MixerAudioBackend::ended(const Voice& v) const {
  return v.channel >= 0 && g_finishes[v.channel].load() != v.finishes;
}

void MixerAudioBackend::update() {
  const double t = now();
  for (Voice& v : voices_)
    if (v.channel < 0 && t >= v.startsAt) v.failed = !begin(v);
  std::erase_if(voices_, [this](const Voice& v) { return v.failed || ended(v); });
}

// Infinity when no voice waits, 0 when one is overdue. A voice due at 10.5 gives 0.3 at time 10.2.
double MixerAudioBackend::secondsUntilNextStart() const {
  double next = std::numeric_limits<double>::infinity();
  for (const Voice& v : voices_)
    if (v.channel < 0 && !v.failed) next = std::min(next, v.startsAt - now());
  return std::max(next, 0.0);
}

eng::VoiceId MixerAudioBackend::start(const eng::VoiceRequest& request) {
  Voice v{next_++, request.clip, request.volume, request.loop, now() + request.delaySeconds};
  if (recorder_) v.recorded = recorder_->start(request);
  // An immediate voice that cannot play is not kept and yields 0. A delayed one gets its id now,
  // and a later failure shows only by update removing it.
  if (request.delaySeconds <= 0 && !begin(v)) return 0;
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

MixerAudioBackend::Voice* MixerAudioBackend::find(eng::VoiceId voice) {
  for (Voice& v : voices_)
    if (v.id == voice) return &v;
  return nullptr;
}

void MixerAudioBackend::stop(eng::VoiceId voice) {
  Voice* v = find(voice);
  if (!v) return;
  if (recorder_) recorder_->stop(v->recorded);
  // An ended voice's channel may already carry another voice, which halting would cut off.
  if (v->channel >= 0 && !ended(*v)) Mix_HaltChannel(v->channel);
  std::erase_if(voices_, [voice](const Voice& x) { return x.id == voice; });
}

void MixerAudioBackend::setVolume(eng::VoiceId voice, float volume) {
  Voice* v = find(voice);
  if (!v) return;
  // Stored even while the voice waits, as begin applies it once a channel is found.
  v->volume = volume;
  if (recorder_) recorder_->setVolume(v->recorded, volume);
  if (v->channel >= 0 && !ended(*v)) Mix_Volume(v->channel, mixVolume(volume));
}

bool MixerAudioBackend::isPlaying(eng::VoiceId voice) const {
  // A voice still waiting for its start counts as playing; an ended one does not, even before
  // update removes it.
  for (const Voice& v : voices_)
    if (v.id == voice) return v.channel < 0 || (!ended(v) && Mix_Playing(v.channel));
  return false;
}

}  // namespace sdl
