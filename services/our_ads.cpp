/*
 * Shows one promoted app's video in a panel and moves through the list as the player taps. Each
 * onEnable reads the stored index into loadedAd, sets the clip and starts the grow-in, whose end
 * calls playVideo. A tap opens the page for loadedAd and moves only the stored index, so later
 * taps in the same showing still match the video on screen.
 */
#include "services/our_ads.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/tweener.h"
#include "services/most_used_method.h"
#include "services/open_link.h"
#include "services/publisher.h"
#include "values/pref_keys.h"

namespace {

constexpr float kIntroDelay = 1.3f, kIntroSeconds = 0.35f;

}  // namespace

const eng::TypeInfo& OurAds::Type() {
  // The tween in onEnable names "playVideo" as its completion call, so that spelling and this one
  // must change together.
  static const eng::TypeInfo type = eng::describe<OurAds>("OurAds")
                                        .field("loadedAd", &OurAds::loadedAd)
                                        .field("clickedAlready", &OurAds::clickedAlready)
                                        .op("playVideo", &OurAds::playVideo)
                                        .op("OnClickCustomAd", &OurAds::OnClickCustomAd);
  return type;
}

int OurAds::currentAd() const {
  const int stored = eng::Prefs::GetInt(PrefKeys::currentAd.name, PrefKeys::currentAd.intDefault);
  // With four ads, 3 is accepted while 4 and -1 are reported and become 0, which keeps the index
  // valid for both the clip path and appUrls.
  if (stored >= 0 && stored < kAdCount) return stored;
  eng::Log::warn("prefs: \"currentAd\" holds " + std::to_string(stored) +
                 ", not a house ad (0 to " + std::to_string(kAdCount - 1) + "); showing ad 0");
  return 0;
}

void OurAds::setCurrentAd(int index) { eng::Prefs::SetInt(PrefKeys::currentAd.name, index); }

void OurAds::awake() {
  appUrls.clear();
  for (const publisher::PromotedApp& app : publisher::kPromotedApps)
    appUrls.emplace_back(app.packageId);
  eng::Node* screen = node().child(0);
  videoPlayer = screen ? screen->getComponent<eng::VideoPlayer>() : nullptr;
}

void OurAds::onEnable() {
  clickedAlready = false;
  loadedAd = currentAd();
  if (eng::VideoPlayer* player = videoPlayer.get()) {
    // A missing clip is no reason to stop the game: the panel shows no video, and a tap still
    // opens the store.
    const std::string path = "CustomAds/" + std::to_string(loadedAd);
    std::string error;
    auto clip = std::dynamic_pointer_cast<const eng::VideoClip>(
        eng::Resources::load(eng::AssetKind::Video, path, &error));
    if (!clip) eng::Log::warn("house ad: " + error);
    // Set even when the clip is null, so a failed load does not leave the previous showing's video
    // in the player.
    player->setClip(clip);
    if (clip) player->pause();
  }
  // Scaled to zero before the tween so the panel stays unseen during the delay; playback is due
  // about 1.65 s after enabling (1.3 + 0.35).
  node().setLocalScale(eng::Vec3(0));
  eng::Tweener::scale(node(), eng::Vec3(1), kIntroSeconds)
      .delay(kIntroDelay)
      .onComplete(*this, "playVideo");
}

void OurAds::playVideo() {
  if (eng::VideoPlayer* player = videoPlayer.get(); player && player->clip()) player->play();
}

void OurAds::OnClickCustomAd() {
  if (loadedAd < static_cast<int>(appUrls.size()))
    openLink(MostUsedMethod::Instance().storeDetailsLink(appUrls[loadedAd]));
  if (clickedAlready) return;
  // Wraps at the end of the list: from 3, (3 + 1) % 4 gives 0.
  setCurrentAd((currentAd() + 1) % kAdCount);
  clickedAlready = true;
}
