/*
 * Checks an address, then hands it to SDL; a failure in either step is logged and returns false.
 */
#include "platform/sdl/system_url_opener.h"

#include <SDL.h>

#include <string>

#include "engine/log.h"
#include "engine/web_address.h"

namespace sdl {

bool SystemUrlOpener::open(std::string_view url) {
  std::string why;
  if (!eng::isOpenableWebAddress(url, &why)) {
    eng::Log::error("not opening \"" + eng::shownWebAddress(url) + "\": " + why);
    return false;
  }
  // The copy supplies the terminating zero that a string_view does not promise.
  if (SDL_OpenURL(std::string(url).c_str()) != 0) {
    eng::Log::warn("could not open \"" + eng::shownWebAddress(url) + "\": " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace sdl
