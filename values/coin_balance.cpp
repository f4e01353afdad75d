#include "values/coin_balance.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/log.h"
#include "engine/prefs.h"

namespace {

// Read wide, so that a value beyond an int's range (written by hand or by another program)
// comes to the nearest balance rather than to the default.
long long stored(const CoinBalance& balance) {
  return eng::Prefs::GetWideInt(balance.key.name, balance.key.intDefault);
}

int nearest(const CoinBalance& balance, long long value) {
  return static_cast<int>(std::clamp<long long>(value, balance.lowest, INT_MAX));
}

}  // namespace

int storedBalance(const CoinBalance& balance) { return nearest(balance, stored(balance)); }

void warnIfOutOfRange(const CoinBalance& balance) {
  const long long value = stored(balance);
  if (const int reads = nearest(balance, value); reads != value)
    eng::Log::warn("prefs: \"" + std::string(balance.key.name) + "\" holds " +
                   std::to_string(value) + ", " +
                   (value < reads ? "below the lowest" : "beyond the largest") +
                   " balance; it reads as " + std::to_string(reads));
}

int balanceAfter(const CoinBalance& balance, int from, long long amount) {
  return nearest(balance, static_cast<long long>(from) + amount);
}
