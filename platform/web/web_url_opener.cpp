/*
 * Passes a link to the page's script only once eng::isOpenableWebAddress accepts it.
 */
#include "platform/web/web_url_opener.h"

#include <string>

#include "engine/log.h"
#include "engine/web_address.h"

// url_opener.js
extern "C" void closet_open_url(const char* url);

namespace web {

bool WebUrlOpener::open(std::string_view url) {
  std::string why;
  if (!eng::isOpenableWebAddress(url, &why)) {
    eng::Log::error("not opening \"" + eng::shownWebAddress(url) + "\": " + why);
    return false;
  }
  // The copy adds the terminating null that a string_view may lack.
  closet_open_url(std::string(url).c_str());
  return true;
}

}  // namespace web
