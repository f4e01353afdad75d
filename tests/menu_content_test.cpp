// The menu canvas as content: the loading scene's real prefab carries every component the menus
// need, wired as the code reads it (child indices included), and every picture and video they
// load by name is in the content.

#include <string>

#include "engine/media/video_clip.h"
#include "engine/media/video_player.h"
#include "engine/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "menus/reward_offers.h"
#include "services/our_ads.h"
#include "services/publisher.h"
#include "services/sharing.h"
#include "tests/menu_fixture.h"

namespace {

// Adds nothing to the fixture; the separate name only groups these tests in the results.
class MenuContent : public MenuFixture {};

/// The operation every click of `node`'s button calls, in order.
std::vector<std::string> calls(const eng::Node* node) {
  // A null node or one without a button gives an empty list, so a missing button shows up as a
  // failed comparison and not as a crash.
  std::vector<std::string> out;
  const auto* button = node ? node->getComponent<eng::Button>() : nullptr;
  // Each entry is the target's type name, a dot and the operation, as in
  // "MainMenu.OnClickLevelSelectionBtn". A call whose target is gone reads "(none).", which
  // matches no expected list.
  for (const eng::ButtonCall& c : button ? button->onClick : std::vector<eng::ButtonCall>{})
    out.push_back(c.target ? c.target->type().name + "." + c.operation : "(none)." + c.operation);
  return out;
}

}  // namespace

TEST_F(MenuContent, TheMenuCanvasCarriesEveryPanelWiredAsTheCodeReadsIt) {
  // The boot ends in scene 2 with the closet ready, so what is checked is the canvas as it is
  // after leaving the loading scene.
  boot(1);
  const MainMenu& m = menu();
  // The list holds the addresses of the menu's own members. Each is asserted before it is
  // followed, so an unwired panel ends the test with a message.
  for (const auto* panel :
       {&m.settingsPanel, &m.rateUsPanel, &m.shopPanel, &m.levelSelectionPanel}) {
    ASSERT_TRUE(*panel);
    EXPECT_FALSE((*panel)->activeSelf()) << (*panel)->name << " starts hidden";
    EXPECT_NE((*panel)->getComponent<eng::Image>(), nullptr) << (*panel)->name << "'s backdrop";
    EXPECT_NE((*panel)->child(0), nullptr) << (*panel)->name << "'s box";
  }
  EXPECT_EQ(m.levelSelectionPanel->child(0)->getComponent<eng::RectTransform>(), nullptr)
      << "the sliding box is a plain node, so the slide moves it";
  ASSERT_TRUE(m.pointForAnimation);
  EXPECT_EQ(m.pointForAnimation->childCount(), 2);
  for (const auto* icon :
       {&m.musicOn, &m.musicOff, &m.soundOn, &m.soundOff, &m.vibrationOn, &m.vibrationOff})
    EXPECT_TRUE(*icon);
  ASSERT_TRUE(m.menuIcons && m.homeIcons);
  // Compared by identity: the node wired as menuIcons has to be the very first child of homeIcons,
  // and the sliding icons sit under the second. Reordering these children in the prefab breaks the
  // lookup by index.
  EXPECT_EQ(m.homeIcons->child(0), m.menuIcons.get());
  ASSERT_NE(m.homeIcons->child(1), nullptr);
  for (const auto& icon : m.homeIcons->child(1)->children())
    EXPECT_EQ(icon->getComponent<eng::RectTransform>(), nullptr) << icon->name << " slides";

  EXPECT_TRUE(m.unLockedCellBG && m.starFill);
  // The exact count also keeps the loop over the cells from passing on an empty grid.
  ASSERT_EQ(m.levelsGrid->childCount(), 75);
  // The scroll view sits on the grid's parent and moves the grid itself, vertically only.
  const eng::ScrollRect* scroll = m.levelsGrid->parent()->getComponent<eng::ScrollRect>();
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(scroll->content.get(), m.levelsGrid->getComponent<eng::RectTransform>());
  EXPECT_TRUE(scroll->vertical && !scroll->horizontal);
  for (const auto& cell : m.levelsGrid->children()) {
    SCOPED_TRACE(cell->name);
    // The whole list is compared, so a second call on a cell's button fails just as a missing one
    // does.
    EXPECT_EQ(calls(cell.get()), std::vector<std::string>{"MainMenu.OnClickLevelSelectionBtn"});
    ASSERT_NE(cell->child(0), nullptr);
    EXPECT_NE(cell->child(0)->getComponent<eng::Text>(), nullptr);
    // Below a cell, child 0 is the text and child 1 a base; the base's own child 0 holds three
    // nodes and its child 1 must exist too. Each level is asserted before the next is read through
    // it.
    const eng::Node* base = cell->child(1);
    ASSERT_NE(base, nullptr);
    ASSERT_NE(base->child(0), nullptr);
    EXPECT_EQ(base->child(0)->childCount(), 3);
    EXPECT_NE(base->child(1), nullptr);
  }
  EXPECT_EQ(Sharing::sharing.get(), m.node().getComponent<Sharing>()) << "on the canvas, started";
}

TEST_F(MenuContent, TheOffersAndTheHouseAdAreWiredAndEveryPictureAndVideoTheyNameExists) {
  boot(1);
  const Coin* offers = Coin::Instance.get();
  ASSERT_NE(offers, nullptr);
  EXPECT_TRUE(offers->coinText && offers->coin && offers->coinAnimParent &&
              offers->defaultCoinAnimStartpos && offers->defaultCoinStartpos &&
              offers->CoinEndPos && offers->shopPanel && offers->inviteBtn &&
              offers->facebookInviteBtn && offers->downloadBtn && offers->claimBtn &&
              offers->InvitedDisable && offers->FaceBookDisable && offers->DownloadDisable &&
              offers->InviteText && offers->FBText && offers->DownloadText &&
              offers->downloadAppIcon);
  EXPECT_NE(offers->coinAnimParent->child(0), nullptr) << "the coin template";
  // The order counts: the share call comes before the reward call. The extra parentheses around
  // the vector keep the comma in its braces from splitting the macro's arguments.
  EXPECT_EQ(calls(&offers->inviteBtn->node()),
            (std::vector<std::string>{"Sharing.ShareScreenshotWithText", "Coin.InviteReward"}));
  EXPECT_EQ(calls(&offers->facebookInviteBtn->node()),
            (std::vector<std::string>{"MainMenu.Facebook", "Coin.facebookInviteReward"}));

  // The settings panel is still hidden here, and the search has to find the ad inside it all the
  // same.
  const OurAds* ad = menu().settingsPanel->getComponentInChildren<OurAds>(true);
  ASSERT_NE(ad, nullptr);
  const eng::Node* screen = ad->node().child(0);
  ASSERT_NE(screen, nullptr);
  const auto* player = screen->getComponent<eng::VideoPlayer>();
  ASSERT_NE(player, nullptr);
  // The player and the image it draws into must be on the same node, the ad's first child.
  EXPECT_EQ(player->targetImage.get(), screen->getComponent<eng::Image>());
  EXPECT_TRUE(player->loop);
  EXPECT_EQ(calls(&ad->node()), std::vector<std::string>{"OurAds.OnClickCustomAd"});

  // The two name series start at different numbers: app 0 needs the video "CustomAds/0" and the
  // picture "ads/1". Adding a promoted app therefore takes one more of each.
  for (size_t i = 0; i < publisher::kPromotedApps.size(); ++i) {
    SCOPED_TRACE(i);
    const auto clip = eng::Resources::Load<eng::VideoClip>("CustomAds/" + std::to_string(i));
    ASSERT_TRUE(clip);
    EXPECT_GE(clip->lengthSeconds(), 2);
    EXPECT_NE(eng::Resources::Load<eng::Texture>("ads/" + std::to_string(i + 1)), nullptr);
  }
  // Read last, after the boot and all the loads above.
  EXPECT_TRUE(eng::Resources::contentErrors().empty());
}
