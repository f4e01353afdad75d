#pragma once
// A 64-bit fingerprint (FNV-1a) of the values fed to it, in order: equal values give equal
// fingerprints; different ones almost surely differ. Values are taken by their bytes, so only
// types without padding belong here (vectors, matrices, numbers, enums, pointers), and texts.

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace eng {

class Fingerprint {
 public:
  template <class T>
  void add(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    bytes(&value, sizeof value);
  }
  void add(const std::string& text) {
    add(text.size());
    bytes(text.data(), text.size());
  }
  std::uint64_t value() const { return hash_; }

 private:
  void bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * 0x100000001b3ull;
  }
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace eng
