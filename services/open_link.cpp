/*
 * Hands an address to the platform's opener, or logs it when there is none.
 */
#include "services/open_link.h"

#include <string>

#include "engine/log.h"
#include "engine/url_opener.h"

void openLink(std::string_view url) {
  if (eng::UrlOpener* urls = eng::urlOpener()) {
    urls->open(url);
  } else {
    eng::Log::dev("no link opener: " + std::string(url) + " stays closed");
  }
}
