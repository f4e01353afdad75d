// The double conversions that the browser build adds to its C++ library
// (platform/web/compat/charconv), checked under node by web/tests/toolchain.test.mjs against what
// the standard asks of std::from_chars and std::to_chars. Prints each case that fails; exit
// status 1 when any does.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Counts failed cases across the whole run: expect adds to it and returns, so one failure does not
// hide later ones, and main turns any non-zero count into exit status 1.
int failures = 0;

void expect(bool ok, const std::string& what) {
  if (ok) return;
  ++failures;
  std::printf("FAILED: %s\n", what.c_str());
}

}  // namespace

int main() {
  struct Read {
    const char* text;
    std::errc error;
    size_t used;  ///< characters taken
    double value;
  };
  // Stored before each read, and the value expected after an error: from_chars must leave its
  // output alone when it fails, so a 0 or an infinity written there fails the case.
  constexpr double kUntouched = 12345;
  const Read reads[] = {
      {"1.5", std::errc(), 3, 1.5},
      {"-0.25", std::errc(), 5, -0.25},
      {"1e3", std::errc(), 3, 1000},
      {"60,", std::errc(), 2, 60},
      {"2.5x", std::errc(), 3, 2.5},
      {"0x10", std::errc(), 1, 0},  // general format: hexadecimal is not read
      {"+1", std::errc::invalid_argument, 0, kUntouched},
      {" 1", std::errc::invalid_argument, 0, kUntouched},
      {"", std::errc::invalid_argument, 0, kUntouched},
      {"abc", std::errc::invalid_argument, 0, kUntouched},
      {"1e400", std::errc::result_out_of_range, 5, kUntouched},
      {"-1e-400", std::errc::result_out_of_range, 7, kUntouched},
      {"4.9406564584124654e-324", std::errc(), 23, std::numeric_limits<double>::denorm_min()},
  };
  for (const Read& r : reads) {
    double value = kUntouched;
    const char* end = r.text + std::strlen(r.text);
    const auto [ptr, ec] = std::from_chars(r.text, end, value);
    // An out-of-range number still counts as read in full, so "1e400" ends 5 characters in
    // although no value is stored.
    expect(ec == r.error && static_cast<size_t>(ptr - r.text) == r.used && value == r.value,
           std::string("from_chars(\"") + r.text + "\") gave " + std::to_string(value) + " after " +
               std::to_string(ptr - r.text) + " characters");
  }

  const double writes[] = {
      0.1, 1.0 / 3, -2.5, 1e-300, 123456789.125, 1e21, std::numeric_limits<double>::max(), 5e-324};
  // Round trip: the text must read back to exactly the same double, hence == and no tolerance.
  for (double d : writes) {
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, d);
    double back = 0;
    std::from_chars(text, end, back);
    // to_chars writes no terminating zero, so the text is bounded by the returned end.
    const std::string shown(text, end);
    expect(ec == std::errc() && back == d, "to_chars(" + shown + ") does not read back");
  }
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, 0.1);
  expect(std::string(text, end) == "0.1", "to_chars(0.1) is not the shortest text");
  // One third needs 18 characters at its shortest. Only the error is compared, as the buffer's
  // contents are unspecified after it.
  expect(std::to_chars(text, text + 2, 1.0 / 3).ec == std::errc::value_too_large,
         "to_chars into too small a buffer");

  std::printf("%d failed\n", failures);
  return failures ? 1 : 0;
}
