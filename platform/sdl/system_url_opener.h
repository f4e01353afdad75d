#pragma once
// Links open in the desktop's browser. SDL hands the address to the system's opener as one
// argument, without a shell. Only web addresses (http, https) are passed on, and only ones
// made of plain address characters: the system's opener (xdg-open) is itself a shell script,
// so an address carrying a shell metacharacter, a space or a control character is refused
// before it gets there. A refused address is logged and not opened.

#include "engine/url_opener.h"

namespace sdl {

class SystemUrlOpener : public eng::UrlOpener {
 public:
  bool open(std::string_view url) override;
};

/// Whether the desktop passes `url` on to the system; if not, `why` says what is wrong with it.
bool isOpenableAddress(std::string_view url, std::string* why);

}  // namespace sdl
