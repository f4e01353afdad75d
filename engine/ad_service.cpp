/*
 * Gives an app state's name as text; any value other than Foreground reads as "Background".
 */
#include "engine/ad_service.h"

namespace eng {

std::string_view appStateName(AppState state) {
  return state == AppState::Foreground ? "Foreground" : "Background";
}

}  // namespace eng
