#pragma once
// Every key the game keeps in Prefs, with its kind and its default: the one list that the
// accessors, the owners of each key and the state dump share, so a key name or a default is
// written exactly once.

#include <span>
#include <string>
#include <string_view>

struct PrefKey {
  enum class Kind {
    Int,
    // A local date and time as text (see stored_time.h); reads as 2 days before the moment of
    // reading when absent, so `intDefault` does not apply.
    DateTime,
  };
  std::string_view name;
  Kind kind;
  int intDefault;
};

/// Per-closet integer keys: the prefix followed by the closet index in plain decimal.
struct PrefKeyFamily {
  std::string_view prefix;
  int intDefault;

  std::string forCloset(int closet) const;
};

namespace PrefKeys {

inline constexpr PrefKey TutorialDone{"TutorialDone", PrefKey::Kind::Int, 0};
inline constexpr PrefKey CurrentCloset{"CurrentCloset", PrefKey::Kind::Int, 0};
inline constexpr PrefKey IsRated{"IsRated", PrefKey::Kind::Int, 0};
inline constexpr PrefKey IsSoundOn{"IsSoundOn", PrefKey::Kind::Int, 1};
inline constexpr PrefKey IsBgMusicOn{"IsBgMusicOn", PrefKey::Kind::Int, 1};
inline constexpr PrefKey IsVibrationOn{"IsVibrationOn", PrefKey::Kind::Int, 1};
inline constexpr PrefKey Coins{"Coins", PrefKey::Kind::Int, 0};
inline constexpr PrefKey coinsValue{"coinsValue", PrefKey::Kind::Int, 200};
inline constexpr PrefKey InviteTime{"InviteTime", PrefKey::Kind::DateTime, 0};
inline constexpr PrefKey facebookInviteTime{"facebookInviteTime", PrefKey::Kind::DateTime, 0};
inline constexpr PrefKey downloadTime{"downloadTime", PrefKey::Kind::DateTime, 0};
inline constexpr PrefKey downloadOfferIdentifier{"downloadOfferIdentifier", PrefKey::Kind::Int, 1};
inline constexpr PrefKey currentAd{"currentAd", PrefKey::Kind::Int, 0};
/// Hints the player has had, paid for with coins or an ad.
inline constexpr PrefKey HintsUsed{"HintsUsed", PrefKey::Kind::Int, 0};

/// 1 once closet N has been made the current closet.
inline constexpr PrefKeyFamily closetUnlocked{"closetUnlocked", 0};
/// Best number of stars (0 to 3) earned on closet N.
inline constexpr PrefKeyFamily StarsEarned{"StarsEarned_", 0};

/// The keys above that are not per closet.
std::span<const PrefKey> fixed();

/// Every key the game stores: the fixed keys, then "closetUnlocked" + N and "StarsEarned_" + N
/// for every closet N from 0 to `GlobalValues::totalClosets`. The names live for the whole run.
std::span<const PrefKey> all();

}  // namespace PrefKeys
