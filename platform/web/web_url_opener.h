#pragma once
// Links open in a new tab of the browser (url_opener.js), with no way back to the game's page
// from the opened one (noopener). Only what the game's one link rule allows is opened
// (engine/web_address.h); anything else is refused with a log line, as on the desktop. The store
// and social links arrive here as web addresses: a browser page sees no installed apps.

#include "engine/url_opener.h"

namespace web {

class WebUrlOpener : public eng::UrlOpener {
 public:
  /// False when the rule refuses the address. A browser that blocks the new tab does not say so
  /// to a page that asked for noopener, so that still counts as opened.
  bool open(std::string_view url) override;
};

}  // namespace web
