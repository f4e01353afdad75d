#pragma once
// The coin balances: the player's "Coins" (0 or more) and the reward offers' own "coinsValue"
// (no lower limit). A payment never wraps round: a sum past the largest value a balance can
// hold stays at that value, and one below a balance's lowest value stays at the lowest. A
// stored balance below its lowest (left by an older build that let a sum wrap, or written by
// hand) reads as the lowest.

#include <climits>

#include "values/pref_keys.h"

struct CoinBalance {
  const PrefKey& key;
  int lowest;
};

namespace Balances {
inline constexpr CoinBalance Coins{PrefKeys::Coins, 0};
inline constexpr CoinBalance coinsValue{PrefKeys::coinsValue, INT_MIN};
}  // namespace Balances

/// The stored balance, the lowest when what is stored is below it.
int storedBalance(const CoinBalance& balance);
/// Says once, as a warning, that the stored balance is below its lowest and reads as that; for
/// the owner of the balance to call when it starts.
void warnIfBelowLowest(const CoinBalance& balance);
/// `balance` + `amount`, kept within the lowest and the largest value a balance holds.
int balanceAfter(const CoinBalance& balance, int from, long long amount);
