// The stored-time parser on any text: a time it accepts is written back as the same moment.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "values/stored_time.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto moment = parseStoredTime(text);
  if (moment && parseStoredTime(formatStoredTime(*moment)) != moment) std::abort();
  return 0;
}
