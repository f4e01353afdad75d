#pragma once
// A declared field's value in a form that content loading and the state dump share: the loader
// turns JSON into it, the dump turns it back into JSON, and each field's own codec converts it
// to and from the member's real type.

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace eng {

class Object;
class Asset;
struct FieldValue;
using FieldList = std::vector<FieldValue>;

struct FieldValue {
  /// Reference fields carry the resolved target (null for none); asset fields the loaded asset.
  std::variant<std::monostate, bool, long long, double, std::string, Object*,
               std::shared_ptr<const Asset>, FieldList>
      value;

  FieldValue() = default;
  template <class V>
  FieldValue(V v) : value(std::move(v)) {}

  bool isNumber() const {
    return std::holds_alternative<long long>(value) || std::holds_alternative<double>(value);
  }
  double number() const {
    if (auto* i = std::get_if<long long>(&value)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(&value)) return *d;
    return 0;
  }
};

}  // namespace eng
