/*
 * Builds the per-closet key names and two key tables, one constant and one assembled on the first
 * call of all(). Both are static, so the returned spans outlive the call.
 */
#include "values/pref_keys.h"

#include <vector>

#include "values/global_values.h"

std::string PrefKeyFamily::forCloset(int closet) const {
  return std::string(prefix) + std::to_string(closet);
}

namespace PrefKeys {

std::span<const PrefKey> fixed() {
  static constexpr PrefKey kFixed[] = {
      TutorialDone, CurrentCloset,      IsRated,      IsSoundOn,
      IsBgMusicOn,  IsVibrationOn,      Coins,        coinsValue,
      InviteTime,   facebookInviteTime, downloadTime, downloadOfferIdentifier,
      currentAd,    HintsUsed,
  };
  return kFixed;
}

std::span<const PrefKey> all() {
  // Built in place once; `keys` point into `names`, which never grows after it is filled.
  struct Table {
    std::vector<std::string> names;
    std::vector<PrefKey> keys;

    Table() {
      const PrefKeyFamily families[] = {closetUnlocked, StarsEarned};
      const int closets = GlobalValues::totalClosets + 1;
      // Room for 2 families times 75 closets, 150 names. Were the vector to reallocate, short
      // names held inside their string objects would move and leave the views in keys dangling.
      names.reserve(std::size(families) * closets);
      keys.assign(fixed().begin(), fixed().end());
      for (const PrefKeyFamily& family : families) {
        for (int n = 0; n < closets; ++n) {
          names.push_back(family.forCloset(n));
          keys.push_back({names.back(), PrefKey::Kind::Int, family.intDefault});
        }
      }
    }
  };
  static const Table table;
  return table.keys;
}

}  // namespace PrefKeys
