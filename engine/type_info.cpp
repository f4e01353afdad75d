/*
 * Looks up component types, fields and operations by name at run time, and holds the non-template
 * half of the field codecs. Member lookups climb from a type through its base pointers, while the
 * registry maps a type's name to its description. The codec helpers share one convention: false
 * means the value is refused, with the reason written through `why` unless that is null.
 */
#include "engine/type_info.h"

#include <cmath>
#include <limits>
#include <map>
#include <sstream>

namespace eng {

const FieldInfo* TypeInfo::field(std::string_view wanted) const {
  // The most derived type is searched first, so a field declared again under the same name hides
  // the base's.
  for (const TypeInfo* t = this; t; t = t->base)
    for (const FieldInfo& f : t->fields)
      if (f.name == wanted) return &f;
  return nullptr;
}

const OperationInfo* TypeInfo::operation(std::string_view wanted) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const OperationInfo& o : t->operations)
      if (o.name == wanted) return &o;
  return nullptr;
}

void TypeInfo::forEachField(const std::function<void(const FieldInfo&)>& fn) const {
  // Recursing first reports the root's fields before the derived ones, the reverse of the search
  // order in field().
  if (base) base->forEachField(fn);
  for (const FieldInfo& f : fields) fn(f);
}

namespace {
std::map<std::string, const TypeInfo*, std::less<>>& registry() {
  // Built on first use, so add() works however early it is called. The map keeps bare pointers: a
  // registered type must outlive it.
  static std::map<std::string, const TypeInfo*, std::less<>> types;
  return types;
}
}  // namespace

// A second type with the same name replaces the first.
void TypeRegistry::add(const TypeInfo& type) { registry()[type.name] = &type; }

const TypeInfo* TypeRegistry::find(std::string_view name) {
  auto it = registry().find(name);
  return it == registry().end() ? nullptr : it->second;
}

namespace codec_detail {

bool fail(std::string* why, const char* expected) {
  if (why) *why = std::string("expected ") + expected;
  return false;
}

bool decodeFloats(const FieldValue& v, float* out, int n, std::string* why) {
  auto* list = std::get_if<FieldList>(&v.value);
  if (!list || static_cast<int>(list->size()) != n) {
    static const char* names[] = {"", "a list of 1 number", "a list of 2 numbers",
                                  "a list of 3 numbers", "a list of 4 numbers"};
    return fail(why, names[n]);
  }
  // A bad later entry leaves `out` partly written, so the vector codec passes a scratch array.
  for (int i = 0; i < n; ++i) {
    if (!(*list)[i].isNumber()) return fail(why, "numbers only");
    if (!toFloat((*list)[i].number(), out[i], why)) return false;
  }
  return true;
}

bool toFloat(double d, float& out, std::string* why) {
  // Content's numbers are finite (JSON has no nan or inf); a finite one too large for a float
  // would become inf.
  constexpr double kMax = std::numeric_limits<float>::max();
  // Only finite values are range-checked: 1e39 is refused, while an infinity passes through.
  if (std::isfinite(d) && (d < -kMax || d > kMax)) return fail(why, "numbers within float range");
  out = static_cast<float>(d);
  return true;
}

bool withinBounds(const FieldValue& v, FieldBounds bounds, std::string* why) {
  if (const auto* list = std::get_if<FieldList>(&v.value)) {
    for (const FieldValue& e : *list)
      if (!withinBounds(e, bounds, why)) return false;
    return true;
  }
  if (!v.isNumber()) return true;  // the field's own codec refuses what is not a number
  const double x = v.number();
  // Both ends are allowed; nan fails both comparisons and is refused.
  if (x >= bounds.min && x <= bounds.max) return true;
  if (why) {
    std::ostringstream text;
    text.precision(12);  // whole numbers as written, not 1e+09
    text << "expected numbers from " << bounds.min << " to " << bounds.max << ", not " << x;
    *why = text.str();
  }
  return false;
}

bool failMember(std::string* why, const char* member) {
  // Nested records build a path, as in "key: time: expected a number".
  if (why) *why = std::string(member) + ": " + *why;
  return false;
}

bool failRecordSize(std::string* why, size_t members) {
  if (why) *why = "expected a list of " + std::to_string(members) + " values";
  return false;
}

FieldValue encodeFloats(const float* in, int n) {
  FieldList list;
  for (int i = 0; i < n; ++i) list.emplace_back(static_cast<double>(in[i]));
  return list;
}

}  // namespace codec_detail
}  // namespace eng
