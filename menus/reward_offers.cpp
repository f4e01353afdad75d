/*
 * Pays and spends the player's coins and runs the shop panel with its three timed offers: two
 * invites and a promoted app's download. A reward stores its payment time and the coins in one
 * transaction and caches the end of its cool-down, which update() counts down while the panel is
 * visible. The stored balance changes at once; the coin label follows through a sequence,
 * paymentAnimation after a gain and countDown after a deduction. start() must run before the ready
 * checks, because it loads the three deadlines. A scene load calls HideCoinAnim, which cuts a
 * payment animation short.
 */
#include "menus/reward_offers.h"

#include <cstdio>
#include <string>

#include "engine/analytics.h"
#include "engine/app_info.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/tweener.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "services/app_launcher.h"
#include "services/open_link.h"
#include "services/publisher.h"
#include "values/coin_balance.h"
#include "values/global_values.h"
#include "values/pref_keys.h"

namespace {

using std::chrono::hours;

constexpr hours kInviteCoolDown{1}, kDownloadCoolDown{6};
constexpr float kBoxHiddenScale = 0.5f, kBoxShownScale = 0.75f;
constexpr float kOpenSeconds = 0.35f, kCloseSeconds = 0.3f;
constexpr int kFlyingCoins = 5;
// One coin sets out every 0.2 s and lives for 0.2 s of pop plus 0.6 s of flight, so about four are
// on screen at once.
constexpr double kCoinStagger = 0.2;
constexpr float kCoinPopScale = 1.3f, kCoinPopSeconds = 0.2f, kCoinFlySeconds = 0.6f;
constexpr float kPunch = 0.35f, kPunchSeconds = 1.5f;
constexpr int kCountDownStep = 25;
constexpr double kCountDownWait = 0.01;
/// The promoted app's picture while its offer cools down.
constexpr eng::Color kCoolingTint{0.6886792f, 0.6886792f, 0.6886792f, 0.9f};

// This helper and the two setters below skip a null widget, so a reference left unset in the
// content costs only its display, not the payment around it.
void show(eng::Text* text, int coins) {
  if (text) text->text = std::to_string(coins);
}

/// The time left as hh:mm:ss, whole seconds (a fraction left counts for nothing).
std::string timeLeft(StoredTimePoint until, StoredTimePoint now) {
  // Callers pass only an `until` later than `now`, so the total is not negative. With 3725.9 s
  // left the total is 3725, which gives 3725 / 3600 = 1, 3725 / 60 % 60 = 2 and 3725 % 60 = 5:
  // "01:02:05".
  const long long total = std::chrono::floor<std::chrono::seconds>(until - now).count();
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", total / 3600, total / 60 % 60,
                total % 60);
  return text;
}

/// When the offer last paid at the time under `key` is ready again. A time stored later than now
/// and its cool-down (the device's clock was set back, or someone wrote it) counts as now: the
/// offer then cools down for one period, not for years.
StoredTimePoint readyAgain(std::string_view key, hours coolDown) {
  const StoredTimePoint now = storedTimeNow(), paid = readStoredTime(key);
  // For a one-hour offer at 12:00, a stored 11:30 is ready at 12:30, while a stored 15:00 lies
  // past 13:00, is replaced by 12:00 and gives 13:00. A stored time at most one cool-down ahead is
  // used as it stands.
  return (paid > now + coolDown ? now : paid) + coolDown;
}

void setInteractable(eng::Button* button, bool on) {
  if (button) button->interactable = on;
}

void setShown(eng::Node* node, bool on) {
  if (node) node->setActive(on);
}

}  // namespace

// ---- ShopClosed
// ----------------------------------------------------------------------------------

int ShopClosed::subscribe(std::function<void()> fn) {
  // The id stored with the callback is the one returned, and the counter only moves up, so leaving
  // with an old id cannot remove a later subscriber.
  subscribers_.emplace_back(nextId_, std::move(fn));
  return nextId_++;
}

void ShopClosed::leave(int id) {
  std::erase_if(subscribers_, [id](const auto& s) { return s.first == id; });
}

// Calls the subscribers in the order they joined. Because the loop runs over a copy, one that
// leaves during the round may still be called in it, and one that joins is first told in the next
// round.
void ShopClosed::raise() const {
  const auto subscribers = subscribers_;  // a subscriber may leave while it is told
  for (const auto& [id, fn] : subscribers) fn();
}

// ---- Coin
// ----------------------------------------------------------------------------------------

const eng::TypeInfo& Coin::Type() {
  // Built once, on the first call. The strings are the names the fields and operations are
  // registered under, so renaming a C++ member does not rename its entry here.
  static const eng::TypeInfo type =
      eng::describe<Coin>("Coin")
          .field("coinText", &Coin::coinText)
          .field("coin", &Coin::coin)
          .field("coinAnimParent", &Coin::coinAnimParent)
          .field("defaultCoinAnimStartpos", &Coin::defaultCoinAnimStartpos)
          .field("defaultCoinStartpos", &Coin::defaultCoinStartpos)
          .field("CoinEndPos", &Coin::CoinEndPos)
          .field("shopPanel", &Coin::shopPanel)
          .field("inviteBtn", &Coin::inviteBtn)
          .field("facebookInviteBtn", &Coin::facebookInviteBtn)
          .field("downloadBtn", &Coin::downloadBtn)
          .field("claimBtn", &Coin::claimBtn)
          .field("InvitedDisable", &Coin::InvitedDisable)
          .field("FaceBookDisable", &Coin::FaceBookDisable)
          .field("DownloadDisable", &Coin::DownloadDisable)
          .field("InviteText", &Coin::InviteText)
          .field("FBText", &Coin::FBText)
          .field("DownloadText", &Coin::DownloadText)
          .field("downloadAppIcon", &Coin::downloadAppIcon)
          .op("ShowShopPanel", &Coin::ShowShopPanel)
          .op("HideShopPanel", &Coin::HideShopPanel)
          .op("InviteReward", &Coin::InviteReward)
          .op("facebookInviteReward", &Coin::facebookInviteReward)
          .op("claimReward", &Coin::claimReward)
          .op("DownloadPromotedApp", &Coin::DownloadPromotedApp)
          .op("DeductCoins", &Coin::DeductCoins)
          .op("ShowCoins", &Coin::ShowCoins)
          .op("HideCoins", &Coin::HideCoins)
          .op("HideCoinAnim", &Coin::HideCoinAnim)
          .op("PrivacyPolicy", &Coin::PrivacyPolicy)
          .op("TermsOfuse", &Coin::TermsOfuse);
  return type;
}

// The number counts promoted apps from 1: number 1 is entry 0 of kPromotedApps and has the picture
// "ads/1". claimReward moves it on by one, so it can end up past the last app.
int Coin::downloadOfferIdentifier() {
  const PrefKey& key = PrefKeys::downloadOfferIdentifier;
  return eng::Prefs::GetInt(key.name, key.intDefault);
}

void Coin::setDownloadOfferIdentifier(int identifier) {
  eng::Prefs::SetInt(PrefKeys::downloadOfferIdentifier.name, identifier);
}

int Coin::coinsValue() { return storedBalance(Balances::coinsValue); }

void Coin::start() {
  Instance = this;
  show(coinText.get(), coinsValue());
  // The hook holds a bare `this`, so onDestroy has to remove it; otherwise a scene load after the
  // component is gone would call into a dead object.
  sceneLoadedHook_ =
      eng::Engine::current().addHook(eng::FrameStage::SceneLoaded, [this] { HideCoinAnim(); });
  // The deadlines are rebuilt from the stored payment times, so a cool-down goes on across a
  // restart of the game.
  DownloadNExtTime = readyAgain(PrefKeys::downloadTime.name, kDownloadCoolDown);
  inviteTime = readyAgain(PrefKeys::InviteTime.name, kInviteCoolDown);
  FBTime = readyAgain(PrefKeys::facebookInviteTime.name, kInviteCoolDown);
}

void Coin::onDestroy() {
  if (sceneLoadedHook_) eng::Engine::current().removeHook(sceneLoadedHook_);
}

// Does nothing while the panel or one of its ancestors is inactive. The cooling flags record what
// the panel last showed, so an offer already shown as ready is not set up again on every update.
void Coin::update() {
  if (!shopPanel || !shopPanel->activeInHierarchy()) return;
  const StoredTimePoint now = storedTimeNow();
  const std::pair<StoredTimePoint, eng::Text*> clocks[] = {{DownloadNExtTime, DownloadText.get()},
                                                           {inviteTime, InviteText.get()},
                                                           {FBTime, FBText.get()}};
  for (const auto& [until, label] : clocks)
    if (until > now && label) label->text = timeLeft(until, now);
  // An offer whose clock has just run out is ready again.
  if (inviteCooling_ && inviteTime <= now) showInvite();
  if (facebookCooling_ && FBTime <= now) showFacebookInvite();
  if (downloadCooling_ && DownloadNExtTime <= now) showDownload();
}

// A deadline equal to now counts as ready, in step with the show functions, which call an offer
// cooling only while its deadline is later than now.
bool Coin::inviteReady() const { return inviteTime <= storedTimeNow(); }
bool Coin::facebookInviteReady() const { return FBTime <= storedTimeNow(); }
bool Coin::downloadReady() const { return DownloadNExtTime <= storedTimeNow(); }

// ---- the panel
// -----------------------------------------------------------------------------------

void Coin::ShowShopPanel() {
  eng::Node* panel = shopPanel.get();
  if (!panel) return;
  // Works as a toggle: a call while the panel is active closes it. The panel stays active until
  // its closing animation ends.
  if (panel->activeSelf()) {
    HideShopPanel();
    return;
  }
  sendPromotionEvent(":Promotion:ShopPanelOpen");
  GlobalValues::IsPanelActive = true;
  panel->setActive(true);
  if (eng::Node* box = panel->child(0)) {
    // Setting 0.5 first makes the pop start from the same size whatever scale the box was left at.
    // OutBack carries it a little beyond 0.75 before it settles there.
    box->setLocalScale(eng::Vec3(kBoxHiddenScale));
    eng::Tweener::scale(*box, eng::Vec3(kBoxShownScale), kOpenSeconds).ease(eng::Ease::OutBack);
  }
  showInvite();
  showFacebookInvite();
  showDownload();
}

// Clears the panel flag and tells the shopClosed subscribers at once, so they run while the box is
// still shrinking. Both also happen when there is no panel, and a panel without a box is
// deactivated without an animation.
void Coin::HideShopPanel() {
  GlobalValues::IsPanelActive = false;
  eng::Node* panel = shopPanel.get();
  if (eng::Node* box = panel ? panel->child(0) : nullptr) {
    // The callback runs 0.3 s later, when the panel may already be destroyed; the handle lets it
    // find that out, which a raw pointer could not.
    const eng::Handle<eng::Node> closing(panel);
    eng::Tweener::scale(*box, eng::Vec3(kBoxHiddenScale), kCloseSeconds)
        .ease(eng::Ease::InBack)
        .onComplete(*this, [closing] {
          if (closing) closing->setActive(false);
        });
  } else if (panel) {
    panel->setActive(false);
  }
  if (!shopClosed.empty()) shopClosed.raise();
}

// Decides from the stored payment time, not from the cached inviteTime, and keeps the button and
// its cooling marker opposite: one is usable exactly when the other is hidden.
void Coin::showInvite() {
  inviteCooling_ = readyAgain(PrefKeys::InviteTime.name, kInviteCoolDown) > storedTimeNow();
  setInteractable(inviteBtn.get(), !inviteCooling_);
  setShown(InvitedDisable.get(), inviteCooling_);
}

void Coin::showFacebookInvite() {
  facebookCooling_ =
      readyAgain(PrefKeys::facebookInviteTime.name, kInviteCoolDown) > storedTimeNow();
  setInteractable(facebookInviteBtn.get(), !facebookCooling_);
  setShown(FaceBookDisable.get(), facebookCooling_);
}

void Coin::showDownload() {
  downloadCooling_ = readyAgain(PrefKeys::downloadTime.name, kDownloadCoolDown) > storedTimeNow();
  showPromotedApp(downloadCooling_);
  // While cooling, the download button stays visible but dead and the claim button is hidden. When
  // the offer is ready the claim button is left as it is, so a claim brought up by
  // DownloadPromotedApp is still there after the panel is closed and reopened.
  if (downloadCooling_) {
    setShown(downloadBtn ? &downloadBtn->node() : nullptr, true);
    setInteractable(downloadBtn.get(), false);
    setShown(claimBtn ? &claimBtn->node() : nullptr, false);
  } else {
    setInteractable(downloadBtn.get(), true);
  }
  setShown(DownloadDisable.get(), downloadCooling_);
}

void Coin::showPromotedApp(bool coolingDown) {
  eng::Image* icon = downloadAppIcon.get();
  if (!icon) return;
  // Past the end of the promoted apps there is no picture: the icon stays empty. A promoted
  // app whose picture is missing is reported, and its icon stays empty too.
  const int identifier = downloadOfferIdentifier();
  const std::string path = "ads/" + std::to_string(identifier);
  std::string error;
  // The cast gives null both when nothing was loaded and when the asset is not a texture, so the
  // checks below cover both cases.
  icon->sprite = std::dynamic_pointer_cast<const eng::Texture>(
      eng::Resources::load(eng::AssetKind::Texture, path, &error));
  if (!icon->sprite && identifier >= 1 &&
      identifier <= static_cast<int>(publisher::kPromotedApps.size()))
    eng::Log::warn("download offer: " + error);
  icon->color = coolingDown ? kCoolingTint : eng::Color(1, 1, 1, icon->sprite ? 1 : 0);
}

// ---- the offers
// ----------------------------------------------------------------------------------

void Coin::startFrom(const eng::Button* button) {
  // Must run before AddCoins, which reads this marker's position as the place the coins fly from.
  // paymentAnimation moves the marker back when it finishes.
  if (button && defaultCoinAnimStartpos)
    defaultCoinAnimStartpos->setPosition(button->node().position());
}

void Coin::sendPromotionEvent(const char* suffix) const {
  const eng::AppInfo& app = eng::AppInfo::get();
  // The suffix brings its own leading colon, so the event reads product name, version and suffix
  // as colon-separated parts.
  eng::analytics().designEvent(app.productName + ":" + app.version + suffix);
}

// Does not test inviteReady() itself: disabling the button is what keeps a second press from
// paying within the cool-down. The transaction object lives to the end of the method, so
// everything stored here belongs to it.
void Coin::InviteReward() {
  const eng::Prefs::Transaction together;  // the coins and the offer's clock
  startFrom(inviteBtn.get());
  sendPromotionEvent(":Promotion:InviteFriend");
  // Read once, so that the stored time and the cached deadline describe the same moment.
  const StoredTimePoint now = storedTimeNow();
  writeStoredTime(PrefKeys::InviteTime.name, now);
  AddCoins(kInviteCoins, false);
  setInteractable(inviteBtn.get(), false);
  inviteTime = now + kInviteCoolDown;
  setShown(InvitedDisable.get(), true);
  inviteCooling_ = true;
}

// Follows InviteReward step by step, but with its own key, deadline and flag, so the two invites
// cool down independently.
void Coin::facebookInviteReward() {
  const eng::Prefs::Transaction together;
  startFrom(facebookInviteBtn.get());
  sendPromotionEvent(":Promotion:facebookInviteFriend");
  const StoredTimePoint now = storedTimeNow();
  writeStoredTime(PrefKeys::facebookInviteTime.name, now);
  AddCoins(kFacebookInviteCoins, false);
  setInteractable(facebookInviteBtn.get(), false);
  FBTime = now + kInviteCoolDown;
  setShown(FaceBookDisable.get(), true);
  facebookCooling_ = true;
}

void Coin::claimReward() {
  const eng::Prefs::Transaction together;
  startFrom(claimBtn.get());
  sendPromotionEvent(":Promotion:AppDownloaded ");
  const StoredTimePoint now = storedTimeNow();
  writeStoredTime(PrefKeys::downloadTime.name, now);
  AddCoins(kDownloadCoins, false);
  // Has to come before showPromotedApp, which reads the number again: after a claim for app 1 the
  // cooling panel already shows "ads/2", tinted.
  setDownloadOfferIdentifier(downloadOfferIdentifier() + 1);
  setInteractable(claimBtn.get(), false);
  showPromotedApp(true);
  setShown(DownloadDisable.get(), true);
  setInteractable(downloadBtn.get(), false);
  // Hidden as well as disabled; DownloadPromotedApp is the place that brings the claim button back
  // for the next app.
  setShown(claimBtn ? &claimBtn->node() : nullptr, false);
  DownloadNExtTime = now + kDownloadCoolDown;
  downloadCooling_ = true;
}

void Coin::DownloadPromotedApp() {
  // Turns the number, counted from 1, into an index. Number 0 and numbers past the last app end in
  // the log line, which adds the 1 back, and leave the claim button untouched.
  const int app = downloadOfferIdentifier() - 1;
  if (app < 0 || app >= static_cast<int>(publisher::kPromotedApps.size())) {
    eng::Log::dev("download offer: no promoted app " + std::to_string(app + 1));
    return;
  }
  AppLauncherBridge::launchAPP(publisher::kPromotedApps[app].packageId);
  if (eng::Button* claim = claimBtn.get()) {
    claim->node().setActive(true);
    claim->interactable = true;
  }
}

void Coin::AddCoins(int amount, bool closePanel) {
  const eng::Node* from = defaultCoinAnimStartpos.get();
  // Without a start marker the coins set out from the origin; the payment itself is not affected.
  AddCoins(amount, from ? from->position() : eng::Vec3(0), closePanel);
}

void Coin::AddCoins(int amount, eng::Vec3 startPos, bool closePanel) {
  // The balance is stored before the animation starts, so the player has the coins even if a scene
  // load stops the sequence. The handle is kept so that HideCoinAnim can stop it.
  eng::Prefs::SetInt(PrefKeys::coinsValue.name,
                     balanceAfter(Balances::coinsValue, coinsValue(), amount));
  payment_ = startSequence(paymentAnimation(startPos, closePanel), "paymentAnimation");
}

// Child 0 of the parent is the model, and the flying coins are copies added after it. With five
// coins 0.2 s apart, the label changes about 1.0 s after the start, while the last coin, which set
// out at 0.8 s, is in flight until about 1.6 s. Without a model the loop is skipped and the label
// changes right away.
eng::Sequence Coin::paymentAnimation(eng::Vec3 startPos, bool closePanel) {
  eng::Node* parent = coinAnimParent.get();
  eng::Node* model = parent ? parent->child(0) : nullptr;
  if (parent) parent->setActive(true);
  for (int i = 0; model && i < kFlyingCoins; ++i) {
    eng::Node* flying = eng::Engine::current().instantiate(*model, parent);
    flying->setPosition(startPos);
    flying->setActive(true);
    eng::Tweener::scale(*flying, eng::Vec3(kCoinPopScale), kCoinPopSeconds).ease(eng::Ease::Linear);
    if (const eng::Node* end = CoinEndPos.get())
      eng::Tweener::move(*flying, end->position(), kCoinFlySeconds)
          .delay(kCoinPopSeconds)
          .ease(eng::Ease::Linear);
    const eng::Handle<eng::Node> gone(flying);
    // Shrinking back takes as long as the flight and starts with it, so its end marks the landing.
    // Destroying the coin here rather than on the move also removes it when there is no end
    // position.
    eng::Tweener::scale(*flying, eng::Vec3(1), kCoinFlySeconds)
        .delay(kCoinPopSeconds)
        .ease(eng::Ease::Linear)
        .onComplete(*this, [gone] { eng::Engine::current().destroy(gone.get()); });
    co_await eng::waitSeconds(kCoinStagger);
  }
  show(coinText.get(), coinsValue());
  // Puts the marker back, so that a later AddCoins whose caller sets no start of its own begins
  // from the default place.
  if (defaultCoinAnimStartpos && defaultCoinStartpos)
    defaultCoinAnimStartpos->setPosition(defaultCoinStartpos->position());
  if (closePanel) HideShopPanel();
}

void Coin::DeductCoins(int amount) {
  // Starts from the number on the label, which can lag behind the stored balance during a payment
  // animation, so the count does not jump at its start. Text that is not a number reads as 0.
  const int shown = coinText ? std::atoi(coinText->text.c_str()) : 0;
  // Widened before the minus sign, because negating the lowest int would overflow.
  eng::Prefs::SetInt(PrefKeys::coinsValue.name, balanceAfter(Balances::coinsValue, coinsValue(),
                                                             -static_cast<long long>(amount)));
  if (eng::Node* icon = coin.get())
    eng::Tweener::punch(*icon, eng::TweenProperty::Scale, eng::Vec3(kPunch), kPunchSeconds);
  startSequence(countDown(shown, amount), "countDown");
}

eng::Sequence Coin::countDown(int shown, int amount) {
  // For 60 coins from a label of 500 the steps take off 0, 25 and 50, and the line after the loop
  // then shows the stored balance, whatever the last step left. An amount of zero or less goes
  // straight to that line. `taken` is wider than int, so stepping past a very large amount cannot
  // overflow.
  for (long long taken = 0; taken < amount; taken += kCountDownStep) {
    show(coinText.get(), balanceAfter(Balances::coinsValue, shown, -taken));
    co_await eng::waitSeconds(kCountDownWait);
  }
  show(coinText.get(), coinsValue());
}

// Only the group's opacity changes, here and in HideCoins; the node stays active, so update()
// keeps running.
void Coin::ShowCoins() {
  if (auto* group = node().getComponent<eng::CanvasGroup>()) group->alpha = 1;
}

void Coin::HideCoins() {
  if (auto* group = node().getComponent<eng::CanvasGroup>()) group->alpha = 0;
}

void Coin::HideCoinAnim() {
  // Callbacks that joined before the scene change are dropped, so closing the shop later does not
  // call them.
  shopClosed.clear();
  eng::Node* parent = coinAnimParent.get();
  if (parent) parent->setActive(false);
  // Stopping the payment sequence skips its own label update, so the label is set from the stored
  // balance here.
  show(coinText.get(), coinsValue());
  // Stopped before the coins are destroyed, or the sequence could go on adding new ones to the
  // parent.
  stopSequence(payment_);
  // Starts at 1 to keep the model at child 0 for the next payment. The index moves on after each
  // destroy, so the loop relies on the child list staying unchanged until it ends.
  for (int i = 1; parent && i < parent->childCount(); ++i)
    eng::Engine::current().destroy(parent->child(i));
}

// Both links open directly, without the click sound that menu_settings::openPage plays first.
void Coin::PrivacyPolicy() { openLink(publisher::kPrivacyPolicy); }
void Coin::TermsOfuse() { openLink(publisher::kTermsOfUse); }
