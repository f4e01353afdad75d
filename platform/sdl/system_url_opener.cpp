#include "platform/sdl/system_url_opener.h"

#include <SDL.h>

#include <string>

#include "engine/log.h"

namespace sdl {

bool SystemUrlOpener::open(std::string_view url) {
  // A file: or other scheme from content could start a local program; links are web pages.
  if (!url.starts_with("https://") && !url.starts_with("http://")) {
    eng::Log::error("not opening \"" + std::string(url.substr(0, 80)) + "\": not a web address");
    return false;
  }
  return SDL_OpenURL(std::string(url).c_str()) == 0;
}

}  // namespace sdl
