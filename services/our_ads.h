#pragma once
// A house ad: a short video of one of the publisher's other apps plays in a panel, and a tap
// opens that app's page in the store. The ads go round a fixed list (publisher.h): the one to
// show next is the stored "currentAd", which moves on by one at the first tap of a showing, so
// a player who never taps keeps seeing the same one. Every tap of a showing opens the page of
// the app on screen.
//
// The component sits on the panel; its child 0 carries the video player, which shows its frames
// on its target image. Each time the panel is shown the video is made ready on its first frame
// while the panel grows in (1.3 s, then 0.35 s), and plays once it has.

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/media/video_player.h"
#include "services/publisher.h"

class OurAds : public eng::ComponentOf<OurAds> {
 public:
  static const eng::TypeInfo& Type();

  /// One ad, and one video "CustomAds/" + index, per promoted app.
  static constexpr int kAdCount = static_cast<int>(publisher::kPromotedApps.size());

  std::vector<std::string> appUrls;  ///< the promoted apps' package identifiers, in order
  int loadedAd = 0;                  ///< the app shown since the panel was last shown
  bool clickedAlready = false;       ///< tapped since the panel was last shown
  eng::Handle<eng::VideoPlayer> videoPlayer;

  /// The stored index of the ad to show next, 0 to 3. A stored value outside that range (not
  /// one the game wrote) is reported and read as 0.
  int currentAd() const;
  void setCurrentAd(int index);

  void playVideo();
  void OnClickCustomAd();

 protected:
  void awake() override;
  void onEnable() override;
};
