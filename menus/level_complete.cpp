// The level-complete screen of MainMenu: the gauge, the stars, the needle over the multiplier
// dial, the collect and multiply flows, and the move on to the next closet.

#include <cmath>
#include <string>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/prefs.h"
#include "engine/rect_transform.h"
#include "engine/tweener.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "feedback/animations.h"
#include "menus/coins_manager.h"
#include "menus/level_reward.h"
#include "menus/main_menu.h"
#include "menus/menu_sound.h"
#include "services/ad_manager.h"
#include "services/rewarded_ad.h"
#include "values/global_values.h"
#include "values/pref_keys.h"
#include "values/scene_index.h"

namespace {

// The gauge starts with the first star at 0.5 s and stops at 0.5 + 1.5 = 2 s.
constexpr float kWaterDelay = 0.5f, kWaterSeconds = 1.5f;
constexpr float kStarScale = 1.1f, kStarSeconds = 0.25f;
// Star i starts at 0.5 + 0.5 * i seconds: three stars start at 0.5, 1.0 and 1.5 s, and the last is
// full size at 1.75 s, before the gauge stops.
constexpr float kStarFirstDelay = 0.5f, kStarStagger = 0.5f;
constexpr float kStarHaptic = 0.05f;  // intensity and sharpness of each star's pulse
// Kept below the 90 degrees where needleMultiplier runs out of zones; a wider swing would leave
// the last multiplier standing at both ends.
constexpr float kNeedleSwing = 87;    // degrees either side of upright
constexpr float kNeedleSeconds = 0.75f;
constexpr float kMultiplyPulse = 1.12f;
constexpr float kGetGrowDelay = 1.5f, kGetGrowSeconds = 0.5f;
// Leaves room for the coin label, which waits 1 s and then counts ten steps of 0.05 s, so it is
// done at about 1.5 s.
constexpr float kNextLevelAfterPayment = 2;

/// The stars the level earned, as the HUD counted them; 0 without a level.
int starsOfTheLevel() {
  // The count is read from the main camera's node at each call, so it has to be taken before the
  // next scene is loaded.
  eng::Camera* cam = eng::Engine::current().mainCamera();
  const Animations* a = cam ? cam->node().getComponent<Animations>() : nullptr;
  return a ? a->starsEarned : 0;
}

/// Star `i`'s image: child 0 of slot i.
eng::Node* starImage(const eng::Node* stars, int i) {
  eng::Node* slot = stars ? stars->child(i) : nullptr;
  return slot ? slot->child(0) : nullptr;
}

eng::Text* buttonLabel(const eng::Button* button) {
  eng::Node* label = button ? button->node().child(0) : nullptr;
  return label ? label->getComponent<eng::Text>() : nullptr;
}

}  // namespace

// The base reward is fixed here, while the current closet is still the one just played;
// storeLevelEnd moves it on later. The button label, the amount under the needle and the payment
// all use this one value.
void MainMenu::openandAnimationCompletePanel(float accuracy) {
  baseRewardValue = baseLevelReward(GlobalValues::CurrentCloset());
  openCompletePanel();
  animateLevelCompletePanel(accuracy);
}

void MainMenu::showItemsPlaced(int placed, int total) {
  if (eng::Text* line = itemsPlacedText.get()) line->text = itemsPlacedLine(placed, total);
}

void MainMenu::openCompletePanel() {
  GlobalValues::IsPanelActive = true;
  // Hiding comes before showing: if the complete panel is already the current one, the reverse
  // order would leave it hidden.
  if (eng::Node* before = currentPanel.get()) before->setActive(false);
  currentPanel = levelCompletePanel;
  if (eng::Node* panel = levelCompletePanel.get()) panel->setActive(true);
}

void MainMenu::animateLevelCompletePanel(float accuracy) {
  if (eng::Text* label = buttonLabel(collectRewardBtn.get()))
    label->text = "Get " + std::to_string(baseRewardValue);
  FillWaterAnimation(accuracy);
  StarsEarnedAnimation();
  MultiplierNeedleAnimation();
  collectRewardButtonAnimation();
}

void MainMenu::FillWaterAnimation(float accuracy) {
  // The tween is kept so that ResetLevel can stop it; left running, it would write over the
  // emptied gauge.
  waterTween_ = eng::Tweener::value(node(), 0, accuracy, kWaterSeconds)
                    .delay(kWaterDelay)
                    .onUpdate(*this, [this](float v) { WaterFillValue(v); });
}

void MainMenu::WaterFillValue(float amount) {
  // A share such as 29 of 100 arrives as a float just under 0.29; it still reads 29 %.
  const int percent = static_cast<int>(std::floor(static_cast<double>(amount) * 100 + 1e-4));
  if (eng::Text* label = waterFillText.get()) label->text = std::to_string(percent) + "%";
  // The height follows the exact amount, so the water rises smoothly while the label moves in
  // whole percents.
  if (eng::RectTransform* water = waterFill.get()) water->sizeDelta.y = amount * kWaterFullHeight;
}

void MainMenu::StarsEarnedAnimation() {
  const int earned = starsOfTheLevel();
  for (int i = 0; i < earned; ++i) {
    eng::Node* star = starImage(stars.get(), i);
    if (!star) continue;
    // Only earned stars grow. ResetLevel puts the first three back to scale 0, which is where the
    // next level's growth starts.
    eng::Tweener::scale(*star, eng::Vec3(kStarScale), kStarSeconds)
        .delay(kStarFirstDelay + kStarStagger * static_cast<float>(i))
        .onStart(*this, [this] { Vibrate(kStarHaptic); });
  }
}

// Runs as each star starts to grow, so pulse and sound keep the stars' stagger. The argument sets
// the intensity only; the sharpness is fixed.
void MainMenu::Vibrate(float intensity) {
  menuVibrate(intensity, kStarHaptic);
  menuSound(SoundType::star);
}

void MainMenu::MultiplierNeedleAnimation() {
  if (eng::Node* n = needle.get()) {
    // Starting at one end makes the ping-pong run evenly from -87 through upright to 87 degrees
    // and back.
    n->setLocalEulerAngles({0, 0, -kNeedleSwing});
    eng::Tweener::rotateLocal(*n, eng::Axis::Z, kNeedleSwing, kNeedleSeconds)
        .ease(eng::Ease::InOutSine)
        .loop(eng::Loop::PingPong);
  }
  if (eng::Button* multiply = multiplyRewardBtn.get())
    eng::Tweener::scale(multiply->node(), eng::Vec3(kMultiplyPulse), kNeedleSeconds)
        .ease(eng::Ease::InOutSine)
        .loop(eng::Loop::PingPong);
  // Stopping the earlier reader first keeps a second opening of the panel from leaving two loops
  // at work.
  stopSequence(needleCoroutine);
  needleCoroutine = startSequence(UpdateNeedleValue(), "UpdateNeedleValue");
}

// Has no exit of its own: it runs until needleCoroutine is stopped. It goes on reading a frozen
// needle, whose angle keeps giving the same multiplier. With a base of 10 and the needle at 350
// degrees, 10 from upright, it shows 4 * 10 = 40.
eng::Sequence MainMenu::UpdateNeedleValue() {
  for (;;) {
    co_await eng::endOfFrame();
    if (const eng::Node* n = needle.get())
      rewardMultiplier = needleMultiplier(n->localEulerAngles().z, rewardMultiplier);
    if (eng::Text* amount = rewardAmount.get())
      amount->text = std::to_string(rewardMultiplier * baseRewardValue);
  }
}

void MainMenu::collectRewardButtonAnimation() {
  // Grows from the scale 0 that ResetLevel leaves, between 1.5 and 2 s, so the plain reward
  // appears well after the pulsing multiply button.
  if (eng::Button* get = collectRewardBtn.get())
    eng::Tweener::scale(get->node(), eng::Vec3(1), kGetGrowSeconds)
        .ease(eng::Ease::Linear)
        .delay(kGetGrowDelay);
}

void MainMenu::setRewardButtonsInteractable(bool on) {
  if (eng::Button* get = collectRewardBtn.get()) get->interactable = on;
  if (eng::Button* multiply = multiplyRewardBtn.get()) multiply->interactable = on;
}

void MainMenu::OnClickCollectRewardBtn() {
  menuSound(SoundType::click);
  // Locked before anything is paid, since the scene stays up for two more seconds and a second
  // press would pay again.
  setRewardButtonsInteractable(false);
  storeLevelEnd(baseRewardValue);
  LoadNextLevelAfter(kNextLevelAfterPayment);
  AdManager::ShowInterstitial();
}

void MainMenu::WatchAdToMultiplyLevelReward() {
  menuSound(SoundType::click);
  eng::Handle<MainMenu> self(this);
  // The first callback may run when the menu is gone, so it goes through a handle and then does
  // nothing. It takes the outcome to MultiplyLevelReward; the other callback freezes the needle
  // and locks both buttons.
  requestRewardedAd(
      [self](bool isDone) {
        if (MainMenu* menu = self.get()) menu->MultiplyLevelReward(isDone);
      },
      [this] {
        // The needle freezes where it is; the reader keeps the multiplier of that angle.
        if (eng::Node* n = needle.get()) eng::Tweener::stop(*n);
        setRewardButtonsInteractable(false);
      });
}

void MainMenu::MultiplyLevelReward(bool isDone) {
  if (!isDone) {
    setRewardButtonsInteractable(true);  // the needle stays frozen
    return;
  }
  storeLevelEnd(baseRewardValue * rewardMultiplier);
  LoadNextLevelAfter(kNextLevelAfterPayment);
}

// The transaction spans the whole function, so coins, stars and closet are stored together.
// UpdateStarsCount must come before the closet moves on, because it builds its key from the
// current closet; swapped, the stars would go to the next one. The flag tells LoadNextLevel that
// all this is done.
void MainMenu::storeLevelEnd(int reward) {
  const eng::Prefs::Transaction together;
  if (CoinsManager* coins = coinsManager.get(); coins && reward > 0) coins->AddCoins(reward);
  UpdateStarsCount();
  GlobalValues::setCurrentCloset(GlobalValues::CurrentCloset() + 1);
  levelEndStored_ = true;
}

void MainMenu::LoadNextLevelAfter(float seconds) {
  // A call that is already pending keeps its time; another request neither restarts it nor adds a
  // second load.
  if (!isInvoking("LoadNextLevel")) invoke("LoadNextLevel", seconds);
}

void MainMenu::LoadNextLevel() {
  // Reached without a payment, this still stores the stars and moves to the next closet. Either
  // way the current closet is the new one by the time ResetLevel runs, and the flag is cleared for
  // the level to come.
  if (!levelEndStored_) storeLevelEnd(0);  // a skipped level pays nothing
  levelEndStored_ = false;
  GlobalValues::IsPanelActive = false;
  ++GlobalValues::currentSessionCount;
  ResetLevel();
  eng::Engine::current().loadScene(kGameScene);
}

void MainMenu::UpdateStarsCount() {
  const std::string key = PrefKeys::StarsEarned.forCloset(GlobalValues::CurrentCloset());
  const int earned = starsOfTheLevel();
  // The stored count only rises: with 3 stored and 2 earned, 3 stays and the cell shows 3.
  if (eng::Prefs::GetInt(key, PrefKeys::StarsEarned.intDefault) < earned)
    eng::Prefs::SetInt(key, earned);
  fillStars(levelCell(GlobalValues::CurrentCloset()),
            eng::Prefs::GetInt(key, PrefKeys::StarsEarned.intDefault));
}

// The menu canvas outlives the scene, so whatever the complete screen changed must be put back
// here. Each tween is stopped before its value is reset, or its next step would overwrite the
// reset.
void MainMenu::ResetLevel() {
  if (eng::Node* panel = levelCompletePanel.get()) panel->setActive(false);
  stopSequence(needleCoroutine);
  needleCoroutine = {};
  eng::Node* cell = levelCell(GlobalValues::CurrentCloset());
  checkLevel(cell, GlobalValues::CurrentCloset());
  markCurrentLevel();  // its third child, the ring, moves to it
  waterTween_.stop();
  if (eng::Node* n = needle.get()) eng::Tweener::stop(*n);
  if (eng::Button* multiply = multiplyRewardBtn.get()) {
    eng::Tweener::stop(multiply->node());
    multiply->interactable = true;
    multiply->node().setLocalScale(eng::Vec3(1));
  }
  if (eng::Button* get = collectRewardBtn.get()) {
    eng::Tweener::stop(get->node());
    get->interactable = true;
    get->node().setLocalScale(eng::Vec3(0));
  }
  for (int i = 0; i < 3; ++i)
    if (eng::Node* star = starImage(stars.get(), i)) {
      eng::Tweener::stop(*star);
      star->setLocalScale(eng::Vec3(0));
    }
  WaterFillValue(0);
  if (eng::Text* line = itemsPlacedText.get()) line->text.clear();
  if (CoinsManager* coins = coinsManager.get()) coins->reset();
}
