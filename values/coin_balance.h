#pragma once
// The coin balances: the player's "Coins" (0 or more) and the reward offers' own "coinsValue"
// (no lower limit). A payment never wraps round: a sum past the largest value a balance can
// hold stays at that value, and one below a balance's lowest value stays at the lowest. A
// stored balance below its lowest (left by an older build that let a sum wrap, or written by
// hand) reads as the lowest, and one beyond the largest value an int holds (written by hand) as
// that largest.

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

/// The stored balance, the nearest legal balance when what is stored lies outside them.
int storedBalance(const CoinBalance& balance);
/// Says once, as a warning, that the stored balance lies outside the legal ones and what it
/// reads as; for the owner of the balance to call when it starts.
void warnIfOutOfRange(const CoinBalance& balance);
/// `balance` + `amount`, kept within the lowest and the largest value a balance holds.
int balanceAfter(const CoinBalance& balance, int from, long long amount);
