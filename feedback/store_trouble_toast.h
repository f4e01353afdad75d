#pragma once
// Tells the player, on the scene's toast, what kept the store from working when the game
// started: progress that will not be kept, or saved progress the game could not read and so
// does not play from. Told once a run, by the first scene with a toast (the game's or the
// tutorial's); the log has said what exactly went wrong.

#include <string_view>

namespace StoreTroubleToast {

inline constexpr std::string_view kNotWritable = "Progress can't be saved on this device";
inline constexpr std::string_view kNotRead = "Saved progress could not be read";

/// Shows the store's trouble on the toast, when there is one the player has not been told of.
void tellOnce();

}  // namespace StoreTroubleToast
