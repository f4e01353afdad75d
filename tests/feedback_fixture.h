#pragma once
// A level's feedback built in code: a fresh prefs store, recorded sound and haptics, a sound
// manager with silent clips named after their sound types, a HUD with the back, undo, next and
// skip buttons and the progress bar, and a basket bar of slots with baskets.

#include <string>
#include <vector>

#include "closet/basket.h"
#include "engine/audio/audio_source.h"
#include "engine/haptics.h"
#include "engine/prefs.h"
#include "engine/rect_transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "feedback/animations.h"
#include "feedback/sound_manager.h"
#include "platform/headless/null_audio_backend.h"
#include "session/recording_haptics.h"
#include "tests/probe.h"
#include "tests/temp_folder.h"

struct FeedbackFixture : EngineFixture {
  static constexpr double kClipSeconds = 0.3;  // 18 frames

  TempFolder store;
  headless::NullAudioBackend audio;
  RecordingHaptics haptics;
  Animations* animations = node("Main Camera")->addComponent<Animations>();

  FeedbackFixture() {
    engine.setPlatform({.audio = &audio, .haptics = &haptics});
    eng::Prefs::open(store.path());
  }
  ~FeedbackFixture() {
    // The services go before the engine's scene, whose sources still stop their voices.
    engine.setPlatform({});
    eng::Prefs::close();
  }

  eng::AudioSource* source(const char* name, eng::Node* parent) {
    auto* s = node(name, parent)->addComponent<eng::AudioSource>();
    s->playOnAwake = false;
    return s;
  }

  /// A sound manager whose every clip is kClipSeconds of silence named like its sound type
  /// ("voice0".. for the voice lines); the music loops.
  SoundManager* soundManager(int voiceLines = 3) {
    eng::Node* n = node("SoundManager");
    auto* sm = n->addComponent<SoundManager>();
    auto clip = [](const char* name) { return eng::AudioClip::silence(kClipSeconds, 8000, name); };
    sm->click = clip("click");
    sm->coins = clip("coins");
    sm->star = clip("star");
    sm->doorsOpen = clip("doorsOpen");
    sm->doorsClose = clip("doorsClose");
    sm->closetClick = clip("closetClick");
    sm->boxSlideOut = clip("boxSlideOut");
    sm->hanger = clip("hanger");
    sm->itemPlacing = clip("itemPlacing");
    sm->basketSelection = clip("basketSelection");
    sm->levelComplete = clip("levelComplete");
    sm->smokeEffect = clip("smokeEffect");
    sm->breakIce = clip("breakIce");
    sm->refusal = clip("refusal");
    sm->doorsAudioSource = source("Doors", n);
    eng::AudioSource* music = source("Music", n);
    music->clip = clip("music");
    music->loop = true;
    sm->musicAudioSource = music;
    sm->soundsAudioSource = source("Sounds", n);
    sm->pimsaAudioSource = source("Voice", n);
    for (int i = 0; i < voiceLines; ++i)
      sm->pimsaClips.push_back(clip(("voice" + std::to_string(i)).c_str()));
    return sm;
  }

  /// Clip names of every sound started so far, in order.
  std::vector<std::string> played() const {
    std::vector<std::string> out;
    for (const auto& p : audio.played()) out.push_back(p.clip);
    return out;
  }
  /// The recorded starts of one clip.
  std::vector<headless::NullAudioBackend::Played> starts(const std::string& clip) const {
    std::vector<headless::NullAudioBackend::Played> out;
    for (const auto& p : audio.played())
      if (p.clip == clip) out.push_back(p);
    return out;
  }

  // ---- HUD -----------------------------------------------------------------------------------
  eng::RectTransform* element(const char* name, eng::Node* parent, eng::Vec2 at) {
    auto* rt = node(name, parent)->addComponent<eng::RectTransform>();
    rt->anchoredPosition = at;
    return rt;
  }
  eng::RectTransform* button(const char* name, eng::Node* parent, eng::Vec2 at) {
    eng::RectTransform* rt = element(name, parent, at);
    rt->node().addComponent<eng::Button>();
    return rt;
  }

  struct Hud {
    eng::RectTransform* back;
    eng::RectTransform* undo;
    eng::Node* bar;  ///< the progress bar
    eng::Image* fill;
    std::vector<eng::Node*> stars;  ///< inactive until earned
    eng::RectTransform* next;
    eng::RectTransform* skip;
  };
  /// Every element at its hidden x, y = 40 (slides keep the y). With `showBar`, ShowProgressBar
  /// has been called; without, only the buttons are set on the animations.
  Hud hud(bool showBar = true) {
    Hud h;
    eng::Node* ui = node("Gameplay UI");
    h.back = button("Back", ui, {185, 40});
    h.undo = button("Undo", ui, {185, 40});
    eng::Node* progress = &element("Progress", ui, {0, 0})->node();
    h.bar = &element("Progress Bar", progress, {-50, 40})->node();
    h.next = button("Next", progress, {167, 40});
    h.skip = button("Skip", progress, {167, 40});
    eng::Node* frame = &element("Frame", h.bar, {0, 0})->node();
    h.fill = element("Fill", frame, {0, 0})->node().addComponent<eng::Image>();
    h.fill->imageType = eng::ImageType::Filled;
    h.fill->setFillAmount(0);
    for (int i = 0; i < 3; ++i) {
      eng::Node* holder = &element("Star Holder", frame, {0, 0})->node();
      eng::Node* star = &element("Star", holder, {0, 0})->node();
      star->setActive(false);
      h.stars.push_back(star);
    }
    animations->backBtn = h.back;
    animations->undoBtn = h.undo;
    if (showBar) {
      animations->ShowProgressBar(h.bar);
    } else {
      animations->nextBtn = h.next;
      animations->skipBtn = h.skip;
    }
    return h;
  }

  // ---- basket bar ----------------------------------------------------------------------------
  struct BasketSetup {
    StorageType type = StorageType::place;
    int items = 3;
    eng::IVec3 size{1};
  };
  struct Bar {
    eng::ScrollRect* scroller;
    eng::Node* panel;
    std::vector<eng::Node*> baskets;
    eng::Node* arrow(int i) const { return baskets[i]->child(0)->child(0); }
    eng::Node* sticker(int i) const { return baskets[i]->child(0); }
  };
  /// A scroll view 500 wide over a content panel as wide as its slots (300 each), one basket a
  /// slot: sticker (child 0) with an inactive arrow, at scale 2400.
  Bar basketBar(const std::vector<BasketSetup>& setups) {
    Bar bar;
    node("EventSystem")->addComponent<eng::EventSystem>();  // lays the canvas out every frame
    eng::Node* canvasNode = node("Basket Canvas");
    canvasNode->addComponent<eng::Canvas>();
    eng::RectTransform* view = element("Scroll View", canvasNode, {0, 0});
    view->sizeDelta = {500, 300};
    bar.scroller = view->node().addComponent<eng::ScrollRect>();
    eng::RectTransform* content = element("Content", &view->node(), {0, 220});
    content->sizeDelta = {300.0f * static_cast<float>(setups.size()), 300};
    bar.scroller->content = content;
    bar.panel = &content->node();
    for (const BasketSetup& setup : setups) {
      eng::Node* slot = &element("Slot", bar.panel, {0, 0})->node();
      eng::Node* b = node("Basket", slot);
      b->setLocalScale(eng::Vec3(2400));
      auto* basket = b->addComponent<Basket>();
      basket->itemType = setup.type;
      basket->itemCount = setup.items;
      basket->itemSize = setup.size;
      eng::Node* sticker = node("Sticker", b);
      node("Arrow", sticker)->setActive(false);
      bar.baskets.push_back(b);
    }
    animations->basketScroller = bar.scroller;
    return bar;
  }
};
