#include "values/coin_balance.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/log.h"
#include "engine/prefs.h"

namespace {

int stored(const CoinBalance& balance) {
  return eng::Prefs::GetInt(balance.key.name, balance.key.intDefault);
}

}  // namespace

int storedBalance(const CoinBalance& balance) { return std::max(stored(balance), balance.lowest); }

void warnIfBelowLowest(const CoinBalance& balance) {
  if (const int value = stored(balance); value < balance.lowest)
    eng::Log::warn("prefs: \"" + std::string(balance.key.name) + "\" holds " +
                   std::to_string(value) + ", below the lowest balance; it reads as " +
                   std::to_string(balance.lowest));
}

int balanceAfter(const CoinBalance& balance, int from, long long amount) {
  const long long sum = static_cast<long long>(from) + amount;
  return static_cast<int>(std::clamp<long long>(sum, balance.lowest, INT_MAX));
}
