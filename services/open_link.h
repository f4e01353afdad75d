#pragma once
// Opens an address through the platform (the store app, a social app or the browser, whichever
// owns its scheme). Without an opener on this device nothing opens; a development line says so.

#include <string_view>

void openLink(std::string_view url);
