// The WAV reader on any bytes.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/audio/wav_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  std::string error;
  const auto clip = eng::parseWav(std::span(data, size), "fuzz.wav", &error);
  if (!clip && error.rfind("fuzz.wav: ", 0) != 0) std::abort();  // a refusal names the file
  return 0;
}
