/*
 * Reports the menus, offers, house ad, buttons and recorded links and shares as JSON sections of
 * the state dump. Registration hands one writer per section to the dump, and a writer looks its
 * objects up when it runs, so nothing found in one scene is kept for a later dump. The helpers
 * share one streaming writer: a key is written first, and the helper called next must write
 * exactly one value for it. Stored state is often put beside what the screen shows, so that a
 * script can tell the two apart. Missing scene objects come out as null, false, zero, an empty
 * string or a shorter array.
 */
#include "session/menu_replay.h"

#include <charconv>
#include <string>

#include "engine/data_folder.h"
#include "engine/engine.h"
#include "engine/json_writer.h"
#include "engine/media/video_player.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "menus/coins_manager.h"
#include "menus/main_menu.h"
#include "menus/reward_offers.h"
#include "services/our_ads.h"
#include "session/session_records.h"
#include "session/state_dump.h"
#include "values/global_values.h"

namespace {

// Looked up anew on each call; null when there is no menu canvas or it carries no MainMenu, which
// writeMenu turns into a null section.
MainMenu* menu() {
  eng::Node* canvas = GlobalValues::menuCanvas.get();
  return canvas ? canvas->getComponent<MainMenu>() : nullptr;
}

// A missing label and an empty one both read as an empty string, so callers need no null check of
// their own.
std::string textOf(const eng::Text* text) { return text ? text->text : std::string(); }

/// A label that holds a number as the number, anything else as its text.
void writeCount(eng::JsonWriter& w, const std::string& label) {
  // The whole label must parse: "120" becomes the number 120, while "1,200" stops at the comma and
  // stays text. An empty label, or a number too big for int, also stays text.
  int n = 0;
  auto [end, ec] = std::from_chars(label.data(), label.data() + label.size(), n);
  if (ec == std::errc() && end == label.data() + label.size()) {
    w.value(n);
  } else {
    w.value(label);
  }
}

/// Signed, -180 to 180, so that the two sides of the dial read as such.
float signedDegrees(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

// Written whether or not the panel is on show, so "shown" has to be read first: the other values
// may belong to a hidden panel.
void writeLevelComplete(eng::JsonWriter& w, const MainMenu& m) {
  w.beginObject();
  const eng::Node* panel = m.levelCompletePanel.get();
  w.key("shown").value(panel && panel->activeInHierarchy());
  const eng::RectTransform* water = m.waterFill.get();
  w.key("waterHeight").value(water ? water->sizeDelta.y : 0.0f);
  w.key("label").value(textOf(m.waterFillText.get()));
  w.key("itemsPlaced").value(textOf(m.itemsPlacedText.get()));
  // A star counts once its x scale is above zero, so one still growing in is already included. The
  // star is the first child of its slot; an empty slot adds nothing.
  int stars = 0;
  if (const eng::Node* slots = m.stars.get())
    for (const auto& slot : slots->children())
      if (const eng::Node* star = slot->child(0); star && star->localScale().x > 0) ++stars;
  w.key("starsShown").value(stars);
  // Only one turn is taken off, which suits angles from 0 to 360: 350 is written as -10, 190 as
  // -170, and 180 stays 180.
  const eng::Node* needle = m.needle.get();
  w.key("needleAngle").value(needle ? signedDegrees(needle->localEulerAngles().z) : 0.0f);
  w.key("baseRewardValue").value(m.baseRewardValue);
  w.key("rewardMultiplier").value(m.rewardMultiplier);
  w.key("rewardAmount").value(textOf(m.rewardAmount.get()));
  w.endObject();
}

// Tells only whether the image component itself is switched on; a missing icon reads as off.
bool enabled(const eng::Image* image) { return image && image->enabled(); }

/// A setting: what is stored, and which of its two icons is shown.
void writeSetting(eng::JsonWriter& w, const char* name, bool stored, const eng::Image* on,
                  const eng::Image* off) {
  // The three values are independent, so both icons on, or neither, shows up in the dump as it is.
  w.key(name).beginObject();
  w.key("on").value(stored).key("onIcon").value(enabled(on)).key("offIcon").value(enabled(off));
  w.endObject();
}

void writeSettings(eng::JsonWriter& w, const MainMenu& m) {
  w.beginObject();
  writeSetting(w, "music", GlobalValues::IsBgMusicOn(), m.musicOn.get(), m.musicOff.get());
  writeSetting(w, "sound", GlobalValues::IsSoundOn(), m.soundOn.get(), m.soundOff.get());
  writeSetting(w, "vibration", GlobalValues::IsVibrationOn(), m.vibrationOn.get(),
               m.vibrationOff.get());
  w.endObject();
}

/// The home icons' local x (their hidden x while hidden, 225 units left of it while shown) and
/// the menu buttons' scale (1 once popped in).
void writeHome(eng::JsonWriter& w, const MainMenu& m) {
  w.beginObject();
  w.key("homeIconsX").beginArray();
  // The icons are the children of the second child of homeIcons; without it the array is left
  // empty but still closed, which keeps the JSON well formed.
  if (const eng::Node* icons = m.homeIcons ? m.homeIcons->child(1) : nullptr)
    for (const auto& icon : icons->children()) w.value(icon->localPosition().x);
  w.endArray();
  w.key("homeIconsHiddenX").value(m.homeiconXPositionStart.x);
  w.key("menuButtonsScale").beginArray();
  if (const eng::Node* buttons = m.menuIcons.get())
    for (const auto& b : buttons->children()) w.value(b->localScale().x);
  w.endArray();
  w.endObject();
}

/// Per closet, the stars its cell shows filled; the cells not shown open; the cells ringed as
/// the current closet's; the scroll position.
void writeLevelGrid(eng::JsonWriter& w, const MainMenu& m) {
  w.beginObject();
  const eng::Node* grid = m.levelsGrid.get();
  w.key("stars").beginArray();
  // The writer streams in order and the stars array is open during the loop, so these indices are
  // gathered here and written as arrays of their own afterwards.
  std::vector<int> closed, ringed;
  for (int i = 0; grid && i < grid->childCount(); ++i) {
    // The child order is relied on: in a cell, child 1 is the base and child 2 the ring; in the
    // base, child 0 is the row of stars and child 1 the lock. Reordering the cell's children would
    // change what is reported.
    const eng::Node* base = grid->child(i)->child(1);
    const eng::Node* row = base ? base->child(0) : nullptr;
    const eng::Node* lock = base ? base->child(1) : nullptr;
    int filled = 0;
    // A star is filled when its sprite is the very one the menu holds as starFill. The check that
    // starFill is set keeps stars without a sprite from matching a null one.
    for (int k = 0; row && k < row->childCount(); ++k)
      if (const auto* star = row->child(k)->getComponent<eng::Image>();
          star && m.starFill && star->sprite == m.starFill)
        ++filled;
    w.value(filled);
    // A cell is open only with its star row active and no active lock; a cell lacking the row
    // counts as closed. Indices start at 0, matching positions in "stars".
    if (!row || !row->activeSelf() || (lock && lock->activeSelf())) closed.push_back(i);
    if (const eng::Node* ring = grid->child(i)->child(2); ring && ring->activeSelf())
      ringed.push_back(i);
  }
  w.endArray();
  w.key("closed").beginArray();
  for (int i : closed) w.value(i);
  w.endArray();
  w.key("ringed").beginArray();  // the cells that show the current closet's ring
  for (int i : ringed) w.value(i);
  w.endArray();
  const eng::ScrollRect* scroll = nullptr;
  // Climbs from the grid's parent to the nearest ancestor with a ScrollRect; with none found the
  // position is given as 1.
  for (const eng::Node* n = grid ? grid->parent() : nullptr; n && !scroll; n = n->parent())
    scroll = n->getComponent<eng::ScrollRect>();
  w.key("scroll").value(scroll ? scroll->verticalNormalizedPosition() : 1.0f);
  w.endObject();
}

void writeRateUs(eng::JsonWriter& w) {
  w.beginObject();
  w.key("levelStarts").value(GlobalValues::currentSessionCount);
  w.key("IsRated").value(GlobalValues::IsRated());
  w.endObject();
}

// "ready" is the offer's own answer, the rest is what its controls show. Here "interactable" is
// the button's plain flag, whereas the buttons section asks isInteractable().
void writeOffer(eng::JsonWriter& w, const char* name, bool ready, const eng::Button* button,
                const eng::Node* shade, const eng::Text* clock) {
  w.key(name).beginObject();
  w.key("ready").value(ready);
  w.key("interactable").value(button && button->interactable);
  w.key("coolingShown").value(shade && shade->activeSelf());
  w.key("clock").value(textOf(clock));
  w.endObject();
}

void writeOffers(eng::JsonWriter& w) {
  const Coin* offers = Coin::Instance.get();
  if (!offers) {
    w.null();
    return;
  }
  w.beginObject();
  const eng::Node* panel = offers->shopPanel.get();
  w.key("open").value(panel && panel->activeInHierarchy());
  w.key("coins").beginObject();
  // "shown" is left without a value here; writeCount must follow at once to supply it.
  w.key("stored").value(Coin::coinsValue()).key("shown");
  writeCount(w, textOf(offers->coinText.get()));
  w.endObject();
  writeOffer(w, "invite", offers->inviteReady(), offers->inviteBtn.get(),
             offers->InvitedDisable.get(), offers->InviteText.get());
  writeOffer(w, "facebookInvite", offers->facebookInviteReady(), offers->facebookInviteBtn.get(),
             offers->FaceBookDisable.get(), offers->FBText.get());
  writeOffer(w, "download", offers->downloadReady(), offers->downloadBtn.get(),
             offers->DownloadDisable.get(), offers->DownloadText.get());
  w.key("downloadOfferIdentifier").value(Coin::downloadOfferIdentifier());
  const eng::Image* icon = offers->downloadAppIcon.get();
  w.key("downloadPicture").value(icon && icon->sprite ? icon->sprite->path : std::string());
  const eng::Button* claim = offers->claimBtn.get();
  w.key("claimShown").value(claim && claim->node().activeSelf());
  w.endObject();
}

/// The house ad of the settings panel, when there is one in the scene.
void writeHouseAd(eng::JsonWriter& w) {
  const OurAds* ad = nullptr;
  // Stops at the first OurAds in the scene's order. When none matches, the last failed cast leaves
  // the pointer null, which the check below relies on.
  for (eng::Component* c : eng::Engine::current().scene().components())
    if ((ad = dynamic_cast<const OurAds*>(c))) break;
  if (!ad) {
    w.null();
    return;
  }
  w.beginObject();
  w.key("shown").value(ad->node().activeInHierarchy());
  w.key("currentAd").value(ad->currentAd());
  w.key("loadedAd").value(ad->loadedAd);
  w.key("clickedAlready").value(ad->clickedAlready);
  const eng::VideoPlayer* player = ad->videoPlayer.get();
  w.key("clip").value(player && player->clip() ? player->clip()->path : std::string());
  w.key("playing").value(player && player->isPlaying());
  w.key("frame").value(player ? static_cast<int>(player->frame()) : 0);
  w.endObject();
}

void writeMenu(eng::JsonWriter& w) {
  const MainMenu* m = menu();
  if (!m) {
    w.null();
    return;
  }
  w.beginObject();
  w.key("IsPanelActive").value(GlobalValues::IsPanelActive);
  const eng::Node* panel = m->currentPanel.get();
  w.key("panel");
  // currentPanel may still point at a panel that is hidden, so its name is given only while it is
  // active in the hierarchy.
  if (panel && panel->activeInHierarchy()) {
    w.value(panel->name);
  } else {
    w.null();
  }
  w.key("coins").beginObject();
  w.key("stored").value(CoinsManager::Coins());
  w.key("shown");
  const CoinsManager* coins = m->coinsManager.get();
  writeCount(w, textOf(coins ? coins->coinsText.get() : nullptr));
  w.endObject();
  w.key("levelComplete");
  writeLevelComplete(w, *m);
  w.key("settings");
  writeSettings(w, *m);
  w.key("home");
  writeHome(w, *m);
  w.key("rateUs");
  writeRateUs(w);
  w.key("levelGrid");
  writeLevelGrid(w, *m);
  w.endObject();
}

/// Every button active in the scene, in the order they joined it: what `press NAME` can reach.
void writeButtons(eng::JsonWriter& w) {
  w.beginArray();
  for (eng::Component* c : eng::Engine::current().scene().components()) {
    const auto* button = dynamic_cast<const eng::Button*>(c);
    // Inactive buttons are skipped, but one that cannot be pressed is still listed, with
    // "interactable" false.
    if (!button || !button->node().activeInHierarchy()) continue;
    const eng::Text* label = button->node().getComponentInChildren<eng::Text>();
    w.beginObject();
    w.key("name").value(button->node().name);
    w.key("label").value(textOf(label));
    w.key("interactable").value(button->isInteractable());
    const eng::Color tint = button->tint();
    w.key("tint").beginArray().value(tint.x).value(tint.y).value(tint.z).value(tint.w).endArray();
    w.endObject();
  }
  w.endArray();
}

}  // namespace

void registerMenuDump(const SessionRecords& records) {
  using replay::StateDump;
  // These four writers need no recorded data, so they are plain functions; the two below carry the
  // records with them.
  StateDump::addSection("menu", writeMenu);
  StateDump::addSection("offers", writeOffers);
  StateDump::addSection("houseAd", writeHouseAd);
  StateDump::addSection("buttons", writeButtons);
  // The capture copies the SessionRecords struct, so the section does not need the caller's object
  // to outlive this call.
  StateDump::addSection("links", [records](eng::JsonWriter& w) {
    w.beginArray();
    for (const auto& l : records.links.opened()) {
      w.beginObject();
      w.key("frame").value(l.frame).key("url").value(l.url).key("opened").value(l.opened);
      w.endObject();
    }
    w.endArray();
  });
  // The file path is made relative by its text alone, without touching the disk: with a data
  // folder of /data, the file /data/shots/a.png is written as shots/a.png.
  StateDump::addSection("shares", [records](eng::JsonWriter& w) {
    w.beginArray();
    for (const auto& s : records.shares.shared()) {
      w.beginObject();
      w.key("frame").value(s.frame).key("subject").value(s.subject).key("text").value(s.text);
      // Named within the data folder, which differs from run to run.
      w.key("file").value(s.file.lexically_relative(eng::persistentDataPath()).string());
      w.key("offered").value(s.offered);
      w.endObject();
    }
    w.endArray();
  });
}
