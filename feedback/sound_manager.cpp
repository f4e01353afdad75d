/*
 * Plays clips on four audio sources and sends haptic pulses, reading the matching player setting
 * at the moment of each request. Effects and door sounds turn a SoundType into a clip through
 * GetAudioClip, while voice lines are picked by index from pimsaClips. PlaySound decides between
 * the shared effects source and a fresh one from GetAudioSource, and sets clip and volume before
 * it plays either. A missing source or a setting that is off ends the request quietly.
 */
#include "feedback/sound_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/haptics.h"
#include "engine/log.h"
#include "engine/node.h"
#include "feedback/destroy_audio_source.h"
#include "values/global_values.h"

namespace {

constexpr float kQuietVolume = 0.2f;  // the hanger
constexpr float kEffectVolume = 0.8f;
constexpr float kVoiceDelay = 0.5f;

float volumeOf(SoundType type) { return type == SoundType::hanger ? kQuietVolume : kEffectVolume; }

}  // namespace

const eng::TypeInfo& SoundManager::Type() {
  static const eng::TypeInfo type =
      eng::describe<SoundManager>("SoundManager")
          .field("click", &SoundManager::click)
          .field("coins", &SoundManager::coins)
          .field("star", &SoundManager::star)
          .field("doorsOpen", &SoundManager::doorsOpen)
          .field("doorsClose", &SoundManager::doorsClose)
          .field("closetClick", &SoundManager::closetClick)
          .field("boxSlideOut", &SoundManager::boxSlideOut)
          .field("hanger", &SoundManager::hanger)
          .field("itemPlacing", &SoundManager::itemPlacing)
          .field("basketSelection", &SoundManager::basketSelection)
          .field("levelComplete", &SoundManager::levelComplete)
          .field("smokeEffect", &SoundManager::smokeEffect)
          .field("breakIce", &SoundManager::breakIce)
          .field("refusal", &SoundManager::refusal)
          .field("doorsAudioSource", &SoundManager::doorsAudioSource)
          .field("musicAudioSource", &SoundManager::musicAudioSource)
          .field("soundsAudioSource", &SoundManager::soundsAudioSource)
          .field("pimsaAudioSource", &SoundManager::pimsaAudioSource)
          .field("pimsaClips", &SoundManager::pimsaClips)
          .op("PlaySound", &SoundManager::PlaySound)
          .op("PlayDoorsSound", &SoundManager::PlayDoorsSound)
          .op("PlayBackgroundMusic", &SoundManager::PlayBackgroundMusic)
          .op("Appreciate", &SoundManager::Appreciate);
  return type;
}

void SoundManager::awake() {
  instance = this;
  // Without this the node would go with the scene that made it, taking the music and the target of
  // `instance` along.
  eng::Engine::current().scene().keepAcrossScenes(&node());
}

// Hands the setting on instead of testing it, so a start with music off calls stop.
void SoundManager::start() { PlayBackgroundMusic(GlobalValues::IsBgMusicOn()); }

void SoundManager::PlayBackgroundMusic(bool isBgMusicActive) {
  if (!musicAudioSource) return;
  if (isBgMusicActive) {
    musicAudioSource->play();
  } else {
    musicAudioSource->stop();
  }
}

void SoundManager::PlaySound(SoundType soundType) {
  if (!GlobalValues::IsSoundOn()) return;
  eng::AssetRef<eng::AudioClip> clip = GetAudioClip(soundType);
  eng::AudioSource* effects = soundsAudioSource.get();
  if (!effects) return;
  // An idle source takes any type, basketSelection included. A busy one is taken over by
  // itemPlacing alone; coins during a click, for example, goes on to the layered path below.
  if (!effects->isPlaying() || soundType == SoundType::itemPlacing) {
    // Matters for an item drop, which may find the source in the middle of another sound.
    effects->stop();
    effects->clip = std::move(clip);
    // Set for each sound because the source is shared: after a hanger at 0.2, the next click has
    // to bring it back to 0.8.
    effects->setVolume(volumeOf(soundType));
    effects->play();
    return;
  }
  if (soundType == SoundType::basketSelection) return;
  eng::AudioSource* layered = GetAudioSource();
  layered->clip = std::move(clip);
  // Each overlapping sound makes its own node, so each needs its own remover; otherwise the nodes
  // would pile up in the scene.
  layered->node().addComponent<DestroyAudioSource>();
  layered->setVolume(volumeOf(soundType));
  layered->play();
}

eng::AudioSource* SoundManager::GetAudioSource() {
  eng::Node* n = eng::Engine::current().scene().createNode("layered sound");
  auto* source = n->addComponent<eng::AudioSource>();
  // Keeps the source silent until PlaySound has given it a clip and a volume.
  source->playOnAwake = false;
  return source;
}

eng::AssetRef<eng::AudioClip> SoundManager::GetAudioClip(SoundType soundType) const {
  switch (soundType) {
    case SoundType::click:
      return click;
    case SoundType::coins:
      return coins;
    case SoundType::star:
      return star;
    case SoundType::doorsOpen:
      return doorsOpen;
    case SoundType::doorsClose:
      return doorsClose;
    case SoundType::closetClick:
      return closetClick;
    case SoundType::boxSlideOut:
      return boxSlideOut;
    case SoundType::hanger:
      return hanger;
    case SoundType::itemPlacing:
      return itemPlacing;
    case SoundType::basketSelection:
      return basketSelection;
    case SoundType::levelComplete:
      return levelComplete;
    case SoundType::smokeEffect:
      return smokeEffect;
    case SoundType::breakIce:
      return breakIce;
    case SoundType::refusal:
      return refusal;
  }
  // Reached by a value outside the enum, which a cast from a number can produce; the caller then
  // gets an empty clip.
  return nullptr;
}

void SoundManager::PlayDoorsSound(SoundType soundType) {
  if (!GlobalValues::IsSoundOn() || !doorsAudioSource) return;
  doorsAudioSource->stop();
  // Any SoundType is accepted here, not just the two door ones. volumeOf is not applied, so the
  // source keeps the volume it has.
  doorsAudioSource->clip = GetAudioClip(soundType);
  doorsAudioSource->play();
}

void SoundManager::Appreciate(int index) {
  if (!GlobalValues::IsSoundOn() || !pimsaAudioSource) return;
  // With three clips, 0 to 2 pass, while -1 and 3 are logged and leave the source as it was.
  if (index < 0 || index >= static_cast<int>(pimsaClips.size())) {
    eng::Log::dev("Appreciate: no voice line " + std::to_string(index));
    return;
  }
  pimsaAudioSource->clip = pimsaClips[index];
  pimsaAudioSource->playDelayed(kVoiceDelay);
}

void SoundManager::Vibrate(float intensity, float sharpness) {
  if (!GlobalValues::IsVibrationOn()) return;
  // haptics() can return null, and the pulse is then dropped.
  if (eng::Haptics* h = eng::haptics()) h->transient(intensity, sharpness, true);
}
