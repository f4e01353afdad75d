// The Ogg Vorbis reader on any bytes. (Only the reader: the decoder behind decodeOgg is given
// nothing but the shipped sounds.)

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/audio/ogg_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  std::string error;
  const auto clip = eng::parseOgg(std::span(data, size), "fuzz.ogg", &error);
  if (!clip && error.rfind("fuzz.ogg: ", 0) != 0) std::abort();  // a refusal names the file
  if (clip && (clip->samples() <= 0 || clip->encoded().size() != size)) std::abort();
  return 0;
}
