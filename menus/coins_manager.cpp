/*
 * Keeps the coin balance in the preferences and lets the display catch up with it. AddCoins starts
 * two sequences side by side: one bursts the sprites and flies them to the icon, the other saves
 * the new balance and counts the text up. SpendCoins also saves first, then counts down. awake
 * notes where the sprites rest, and reset has to put them back there before another burst, which
 * spreads them out to wherever they stand.
 */
#include "menus/coins_manager.h"

#include <algorithm>
#include <string>

#include "engine/node.h"
#include "engine/prefs.h"
#include "engine/tweener.h"
#include "engine/ui/text.h"
#include "menus/menu_sound.h"
#include "values/coin_balance.h"
#include "values/pref_keys.h"

namespace {

constexpr float kBurstSeconds = 1;  // the sprites spread out from the burst's centre
constexpr float kFlySeconds = 0.3f;
constexpr float kFlyStagger = 0.075f;  // between one sprite's flight and the next
constexpr double kCoinsSoundAfter = 1.1;
constexpr float kRestScale = 1.35f;  // the sprites shrink to 1 as they fly
constexpr int kCountSteps = 10;
constexpr double kCountStart = 1;    // game time, with the burst
constexpr double kCountStep = 0.05;  // real time

void show(eng::Text* text, int coins) {
  if (text) text->text = std::to_string(coins);
}

}  // namespace

const eng::TypeInfo& CoinsManager::Type() {
  static const eng::TypeInfo type = eng::describe<CoinsManager>("CoinsManager")
                                        .field("coinsText", &CoinsManager::coinsText)
                                        .field("coinsIcon", &CoinsManager::coinsIcon)
                                        .field("animatedCoins", &CoinsManager::animatedCoins)
                                        .field("coinsPositions", &CoinsManager::coinsPositions)
                                        .op("AddCoins", &CoinsManager::AddCoins)
                                        .op("reset", &CoinsManager::reset);
  return type;
}

int CoinsManager::Coins() { return storedBalance(Balances::Coins); }

void CoinsManager::setCoins(int coins) { eng::Prefs::SetInt(PrefKeys::Coins.name, coins); }

void CoinsManager::awake() {
  coinsPositions.clear();
  if (const eng::Node* coins = animatedCoins.get())
    for (const auto& sprite : coins->children()) coinsPositions.push_back(sprite->localPosition());
  warnIfOutOfRange(Balances::Coins);  // the canvas, and so this, is made once a run
  show(coinsText.get(), Coins());
}

void CoinsManager::AddCoins(int rewardCoins) {
  startSequence(coinBurst(), "coinBurst");
  startSequence(CoinTextAnimation(rewardCoins), "CoinTextAnimation");
}

eng::Sequence CoinsManager::coinBurst() {
  eng::Node* coins = animatedCoins.get();
  eng::Node* icon = coinsIcon.get();
  // Without the sprites or the icon only the flight is skipped; the sound still plays.
  if (coins && icon) {
    const eng::Vec3 target = icon->position();
    for (int i = 0; i < coins->childCount(); ++i) {
      eng::Node& sprite = *coins->child(i);
      sprite.setActive(true);
      eng::Tweener::moveLocal(sprite, eng::Vec3(0), kBurstSeconds).from();
      // Flights start once the burst is over, one after another: the sprite at index 4 leaves at 1
      // + 0.075 * 4 = 1.3 s and lands at 1.6 s.
      const float delay = kBurstSeconds + kFlyStagger * static_cast<float>(i);
      eng::Tweener::move(sprite, target, kFlySeconds).delay(delay);
      eng::Tweener::scale(sprite, eng::Vec3(1), kFlySeconds).delay(delay);
    }
  }
  co_await eng::waitSeconds(kCoinsSoundAfter);
  menuSound(SoundType::coins);
}

eng::Sequence CoinsManager::CoinTextAnimation(int rewardCoins) {
  int shown = Coins();
  const int stored = balanceAfter(Balances::Coins, shown, rewardCoins);
  setCoins(stored);  // saved before anything moves
  // The cast drops the fraction: a reward of 25 gives steps of 2, so nine steps show +18 and the
  // tenth jumps to the stored +25. For a reward below 10 the step is 0 and the text changes only
  // at the last step.
  const int step = static_cast<int>(static_cast<float>(rewardCoins) / kCountSteps);
  co_await eng::waitSeconds(kCountStart);
  for (int i = 1; i <= kCountSteps; ++i) {
    co_await eng::waitRealSeconds(kCountStep);
    // A payment cut short at the largest balance ends its count-up there.
    shown =
        i == kCountSteps ? stored : std::min(stored, balanceAfter(Balances::Coins, shown, step));
    show(coinsText.get(), shown);
  }
}

bool CoinsManager::SpendCoins(int cost, std::string_view useKey) {
  const int balance = Coins();
  // An exact balance is enough. A negative cost is refused because the subtraction below would add
  // coins.
  if (cost < 0 || balance < cost) return false;
  // One call stores the lowered balance and the raised use count, before the text starts to move.
  eng::Prefs::SetInts(
      {{PrefKeys::Coins.name, balance - cost}, {useKey, eng::Prefs::GetInt(useKey) + 1}});
  startSequence(countTo(balance, balance - cost), "CoinTextAnimation");
  return true;
}

eng::Sequence CoinsManager::countTo(int shown, int stored) {
  // The step is negative or zero here and rounds toward zero: from 500 to 455 it is -4, so nine
  // steps reach 464 and the tenth sets 455.
  const int step = static_cast<int>(static_cast<float>(stored - shown) / kCountSteps);
  co_await eng::waitSeconds(kCountStart);
  for (int i = 1; i <= kCountSteps; ++i) {
    co_await eng::waitRealSeconds(kCountStep);
    shown = i == kCountSteps ? stored : shown + step;
    show(coinsText.get(), shown);
  }
}

void CoinsManager::reset() {
  eng::Node* coins = animatedCoins.get();
  if (!coins) return;
  for (int i = 0; i < coins->childCount(); ++i) {
    eng::Node& sprite = *coins->child(i);
    eng::Tweener::stop(sprite);  // a flight still under way would carry it off again
    sprite.setActive(false);
    sprite.setLocalScale(eng::Vec3(kRestScale));
    // awake noted one position for each sprite it found; a sprite added later has none and stays
    // where it is.
    if (i < static_cast<int>(coinsPositions.size())) sprite.setLocalPosition(coinsPositions[i]);
  }
}
