#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace std {

from_chars_result from_chars(const char* first, const char* last, double& out) {
  // strtod skips spaces, takes a '+' and reads hexadecimal after "0x"; from_chars does none of
  // that, so those starts are refused here or read only up to where from_chars would stop.
  if (first == last || *first == '+' || std::isspace(static_cast<unsigned char>(*first)))
    return {first, errc::invalid_argument};
  const string text(first, last);  // strtod needs the terminating zero
  const char* digits = text.c_str() + (text[0] == '-' ? 1 : 0);
  if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    out = text[0] == '-' ? -0.0 : 0.0;
    return {first + (digits - text.c_str()) + 1, errc()};
  }
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  // Too large, or too small for even the smallest subnormal; a subnormal itself is a value.
  if (errno == ERANGE && (value == 0 || std::isinf(value)))
    return {stop, errc::result_out_of_range};
  out = value;
  return {stop, errc()};
}

to_chars_result to_chars(char* first, char* last, double value) {
  char text[32];
  int length = 0;
  for (int precision = 1; precision <= 17; ++precision) {
    length = std::snprintf(text, sizeof text, "%.*g", precision, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  if (length < 0 || length > last - first) return {last, errc::value_too_large};
  std::memcpy(first, text, static_cast<size_t>(length));
  return {first + length, errc()};
}

}  // namespace std
