#pragma once
// What a component type declares about itself, once, next to its class: its name, how to create
// it, its fields (read by content loading, copied by instantiation, written by the state dump)
// and its operations (called by name from buttons, delayed calls and tween callbacks).
//
//   const eng::TypeInfo& Spinner::Type() {
//     static const eng::TypeInfo type = eng::describe<Spinner>("Spinner")
//         .field("speed", &Spinner::speed)
//         .op("Spin", &Spinner::Spin);
//     return type;
//   }

#include <climits>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/asset.h"
#include "engine/field_value.h"
#include "engine/math.h"
#include "engine/object.h"

namespace eng {

class Component;
class Node;
struct TypeInfo;

/// What a reference field points at; the content loader resolves references with it.
struct RefTarget {
  enum Kind { None, NodeRef, ComponentRef, AssetRef } kind = None;
  const TypeInfo* (*componentType)() = nullptr;  ///< ComponentRef: the type looked up on the node
  AssetKind assetKind = AssetKind::Prefab;       ///< AssetRef: what Resources must load
};

/// Maps objects of a prefab to their copies while instantiating.
using RefRemap = std::function<Object*(Object*)>;

struct FieldInfo {
  std::string name;
  RefTarget ref;
  bool isList = false;
  std::function<FieldValue(const Component&)> get;
  /// False, with a reason, when the value has the wrong shape for the member.
  std::function<bool(Component&, const FieldValue&, std::string* why)> set;
  std::function<void(Component& dst, const Component& src)> copy;
  std::function<void(Component&, const RefRemap&)> remap;  ///< only for reference fields
};

/// One parameter of an operation called by name (a button binding, a tween callback).
using OpArg = std::variant<std::monostate, bool, int, float, std::string>;

struct OperationInfo {
  std::string name;
  std::function<void(Component&, const OpArg&)> call;
};

struct TypeInfo {
  std::string name;
  const TypeInfo* base = nullptr;  ///< fields and operations of the base type come too
  std::function<std::unique_ptr<Component>()> create;
  std::function<bool(const Component&)> isInstance;  ///< the component is this type or derived
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;

  const FieldInfo* field(std::string_view name) const;
  const OperationInfo* operation(std::string_view name) const;
  /// Every field, base type's first.
  void forEachField(const std::function<void(const FieldInfo&)>& fn) const;
};

/// The types content may name, filled by each layer's registration function at start-up.
class TypeRegistry {
 public:
  static void add(const TypeInfo& type);
  static const TypeInfo* find(std::string_view name);
};

// ---- field codecs: how each member type converts to and from FieldValue -------------------

template <class M, class = void>
struct FieldCodec;  // undefined: a member type the content format cannot hold

namespace codec_detail {
bool fail(std::string* why, const char* expected);
bool decodeFloats(const FieldValue& v, float* out, int n, std::string* why);
/// `d` as a float; false when it is finite but beyond float range (it would become inf).
bool toFloat(double d, float& out, std::string* why);
FieldValue encodeFloats(const float* in, int n);
}  // namespace codec_detail

/// The range content may give a number field, or every number of a vector or list field. Fields
/// whose values size what the game builds or allocates (grid cells, particle counts) declare one
/// far past any real content, so a hostile file is refused at load time instead of making the
/// game build a billion nodes.
struct FieldBounds {
  double min;
  double max;
};

namespace codec_detail {
/// True when every number in `v` lies within `bounds` (lists are looked into); false with a
/// reason naming the first that does not.
bool withinBounds(const FieldValue& v, FieldBounds bounds, std::string* why);
}  // namespace codec_detail

template <>
struct FieldCodec<bool> {
  static FieldValue encode(bool b) { return b; }
  static bool decode(const FieldValue& v, bool& out, std::string* why) {
    if (auto* b = std::get_if<bool>(&v.value)) return out = *b, true;
    return codec_detail::fail(why, "true or false");
  }
};
template <>
struct FieldCodec<int> {
  static FieldValue encode(int i) { return static_cast<long long>(i); }
  static bool decode(const FieldValue& v, int& out, std::string* why) {
    auto* i = std::get_if<long long>(&v.value);
    if (!i) return codec_detail::fail(why, "a whole number");
    // A number beyond int would wrap to some other value, silently.
    if (*i < INT_MIN || *i > INT_MAX)
      return codec_detail::fail(why, "a whole number within int range");
    return out = static_cast<int>(*i), true;
  }
};
template <>
struct FieldCodec<float> {
  static FieldValue encode(float f) { return static_cast<double>(f); }
  static bool decode(const FieldValue& v, float& out, std::string* why) {
    if (!v.isNumber()) return codec_detail::fail(why, "a number");
    return codec_detail::toFloat(v.number(), out, why);
  }
};
template <>
struct FieldCodec<std::string> {
  static FieldValue encode(const std::string& s) { return s; }
  static bool decode(const FieldValue& v, std::string& out, std::string* why) {
    if (auto* s = std::get_if<std::string>(&v.value)) return out = *s, true;
    return codec_detail::fail(why, "a text");
  }
};
template <int N, class T, glm::qualifier Q>
struct FieldCodec<glm::vec<N, T, Q>> {
  using V = glm::vec<N, T, Q>;
  static FieldValue encode(const V& v) {
    float f[N];
    for (int i = 0; i < N; ++i) f[i] = static_cast<float>(v[i]);
    return codec_detail::encodeFloats(f, N);
  }
  static bool decode(const FieldValue& fv, V& out, std::string* why) {
    float f[N];
    if (!codec_detail::decodeFloats(fv, f, N, why)) return false;
    if constexpr (std::is_integral_v<T>) {
      // A float beyond the integer's range has no integer value to become.
      constexpr double kEnd = -static_cast<double>(std::numeric_limits<T>::min());
      for (int i = 0; i < N; ++i)
        if (!(f[i] >= -kEnd && f[i] < kEnd))
          return codec_detail::fail(why, "whole numbers within int range");
    }
    for (int i = 0; i < N; ++i) out[i] = static_cast<T>(f[i]);
    return true;
  }
};
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  // Enumerations are stored by number; a type that wants names declares them with enumField.
  static FieldValue encode(E e) { return static_cast<long long>(e); }
  static bool decode(const FieldValue& v, E& out, std::string* why) {
    if (auto* i = std::get_if<long long>(&v.value)) return out = static_cast<E>(*i), true;
    return codec_detail::fail(why, "a whole number");
  }
};
template <class T>
struct FieldCodec<Handle<T>> {
  static FieldValue encode(const Handle<T>& h) { return static_cast<Object*>(h.get()); }
  static bool decode(const FieldValue& v, Handle<T>& out, std::string* why) {
    if (std::holds_alternative<std::monostate>(v.value)) return out = nullptr, true;
    if (auto* o = std::get_if<Object*>(&v.value)) {
      auto* t = dynamic_cast<T*>(*o);
      if (t || !*o) return out = t, true;
    }
    return codec_detail::fail(why, "a reference of the right type");
  }
};
template <class A>
struct FieldCodec<std::shared_ptr<const A>> {
  static FieldValue encode(const std::shared_ptr<const A>& a) {
    return std::shared_ptr<const Asset>(a);
  }
  static bool decode(const FieldValue& v, std::shared_ptr<const A>& out, std::string* why) {
    if (std::holds_alternative<std::monostate>(v.value)) return out = nullptr, true;
    if (auto* a = std::get_if<std::shared_ptr<const Asset>>(&v.value)) {
      if (auto typed = std::dynamic_pointer_cast<const A>(*a); typed || !*a)
        return out = typed, true;
    }
    return codec_detail::fail(why, "an asset of the right kind");
  }
};
template <class E>
struct FieldCodec<std::vector<E>> {
  static FieldValue encode(const std::vector<E>& list) {
    FieldList out;
    for (const E& e : list) out.push_back(FieldCodec<E>::encode(e));
    return out;
  }
  static bool decode(const FieldValue& v, std::vector<E>& out, std::string* why) {
    auto* list = std::get_if<FieldList>(&v.value);
    if (!list) return codec_detail::fail(why, "a list");
    std::vector<E> decoded(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
      if constexpr (std::is_same_v<E, bool>) {
        bool b;
        if (!FieldCodec<bool>::decode((*list)[i], b, why)) return false;
        decoded[i] = b;
      } else if (!FieldCodec<E>::decode((*list)[i], decoded[i], why)) {
        return false;
      }
    }
    out = std::move(decoded);
    return true;
  }
};

// A plain record kept in a field (a keyframe, a state of an animator) declares its members once,
// and then converts like any other member type; in content it is a list of its member values in
// the declared order:
//   struct Key {
//     float time = 0;
//     Vec3 value{0};
//     static constexpr auto kMembers = std::tuple{eng::member("time", &Key::time),
//                                                 eng::member("value", &Key::value)};
//   };
template <class R, class M>
struct RecordMember {
  using Type = M;
  const char* name;
  M R::*ptr;
};
template <class R, class M>
constexpr RecordMember<R, M> member(const char* name, M R::*ptr) {
  return {name, ptr};
}

namespace codec_detail {
bool failMember(std::string* why, const char* member);
bool failRecordSize(std::string* why, size_t members);
}  // namespace codec_detail

template <class R>
struct FieldCodec<R, std::void_t<decltype(R::kMembers)>> {
  static FieldValue encode(const R& r) {
    FieldList out;
    std::apply(
        [&](const auto&... m) {
          (out.push_back(FieldCodec<MemberType<decltype(m)>>::encode(r.*m.ptr)), ...);
        },
        R::kMembers);
    return out;
  }
  static bool decode(const FieldValue& v, R& out, std::string* why) {
    constexpr size_t n = std::tuple_size_v<std::remove_cvref_t<decltype(R::kMembers)>>;
    auto* list = std::get_if<FieldList>(&v.value);
    if (!list || list->size() != n) return codec_detail::failRecordSize(why, n);
    R decoded = out;
    size_t i = 0;
    const bool ok = std::apply(
        [&](const auto&... m) {
          return ((FieldCodec<MemberType<decltype(m)>>::decode((*list)[i++], decoded.*m.ptr, why) ||
                   codec_detail::failMember(why, m.name)) &&
                  ...);
        },
        R::kMembers);
    if (ok) out = std::move(decoded);
    return ok;
  }

 private:
  template <class Member>
  using MemberType = typename std::remove_cvref_t<Member>::Type;
};

// ---- what a reference member points at --------------------------------------------------

template <class M>
struct RefTraits {
  static RefTarget target() { return {}; }
  static bool isList() { return false; }
  static void remap(M&, const RefRemap&) {}
};
template <class T>
struct RefTraits<Handle<T>> {
  static RefTarget target() {
    if constexpr (std::is_same_v<T, Node>) {
      return {RefTarget::NodeRef, nullptr, {}};
    } else {
      return {RefTarget::ComponentRef, [] { return &T::Type(); }, {}};
    }
  }
  static bool isList() { return false; }
  static void remap(Handle<T>& h, const RefRemap& map) {
    if (T* t = h.get()) h = static_cast<T*>(map(t));
  }
};
template <class A>
struct RefTraits<std::shared_ptr<const A>> {
  static RefTarget target() { return {RefTarget::AssetRef, nullptr, A::kAssetKind}; }
  static bool isList() { return false; }
  static void remap(std::shared_ptr<const A>&, const RefRemap&) {
  }  // assets are shared, never copied
};
template <class E>
struct RefTraits<std::vector<E>> {
  static RefTarget target() { return RefTraits<E>::target(); }
  static bool isList() { return true; }
  static void remap(std::vector<E>& list, const RefRemap& map) {
    for (E& e : list) RefTraits<E>::remap(e, map);
  }
};

// ---- the declaration builder -------------------------------------------------------------

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(std::string name, const TypeInfo* base) {
    info_.name = std::move(name);
    info_.base = base;
    if constexpr (!std::is_abstract_v<T>) info_.create = [] { return std::make_unique<T>(); };
    info_.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
  }

  template <class M>
  TypeBuilder& field(std::string name, M T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.ref = RefTraits<M>::target();
    f.isList = RefTraits<M>::isList();
    f.get = [member](const Component& c) { return FieldCodec<M>::encode(self(c).*member); };
    f.set = [member](Component& c, const FieldValue& v, std::string* why) {
      return FieldCodec<M>::decode(v, self(c).*member, why);
    };
    f.copy = [member](Component& dst, const Component& src) {
      self(dst).*member = self(src).*member;
    };
    if (f.ref.kind == RefTarget::NodeRef || f.ref.kind == RefTarget::ComponentRef) {
      f.remap = [member](Component& c, const RefRemap& map) {
        RefTraits<M>::remap(self(c).*member, map);
      };
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }

  /// A field whose numbers content may only set within `bounds`.
  template <class M>
  TypeBuilder& field(std::string name, M T::*member, FieldBounds bounds) {
    field(std::move(name), member);
    info_.fields.back().set = [member, bounds](Component& c, const FieldValue& v,
                                               std::string* why) {
      return codec_detail::withinBounds(v, bounds, why) &&
             FieldCodec<M>::decode(v, self(c).*member, why);
    };
    return *this;
  }

  /// A field whose value content may only set when `accepts` takes it; otherwise its reason
  /// is the content error.
  template <class M>
  TypeBuilder& field(std::string name, M T::*member,
                     std::function<bool(const M&, std::string*)> accepts) {
    field(std::move(name), member);
    info_.fields.back().set = [member, accepts = std::move(accepts)](
                                  Component& c, const FieldValue& v, std::string* why) {
      M value{};
      if (!FieldCodec<M>::decode(v, value, why) || !accepts(value, why)) return false;
      self(c).*member = std::move(value);
      return true;
    };
    return *this;
  }

  TypeBuilder& op(std::string name, void (T::*fn)()) {
    info_.operations.push_back(
        {std::move(name), [fn](Component& c, const OpArg&) { (self(c).*fn)(); }});
    return *this;
  }
  template <class A>
  TypeBuilder& op(std::string name, void (T::*fn)(A)) {
    using Arg = std::remove_cvref_t<A>;
    info_.operations.push_back({std::move(name), [fn](Component& c, const OpArg& arg) {
                                  if constexpr (std::is_enum_v<Arg>) {
                                    // Content names an enumerator by its number.
                                    const int* i = std::get_if<int>(&arg);
                                    (self(c).*fn)(i ? static_cast<Arg>(*i) : Arg{});
                                  } else {
                                    if constexpr (std::is_same_v<Arg, float>) {
                                      // Content writes a whole-number argument such as 1 as an int.
                                      if (const int* i = std::get_if<int>(&arg))
                                        return (self(c).*fn)(static_cast<float>(*i));
                                    }
                                    const Arg* a = std::get_if<Arg>(&arg);
                                    (self(c).*fn)(a ? *a : Arg{});
                                  }
                                }});
    return *this;
  }

  /// A field or an operation that T has from a base class declaring no type of its own: a
  /// component built of plain layers declares them all as its own.
  template <class M, class B>
  requires(std::is_base_of_v<B, T> && !std::is_same_v<B, T>) TypeBuilder& field(std::string name,
                                                                                M B::*member) {
    return field(std::move(name), static_cast<M T::*>(member));
  }
  template <class A, class B>
  requires(std::is_base_of_v<B, T> && !std::is_same_v<B, T>) TypeBuilder& op(std::string name,
                                                                             void (B::*fn)(A)) {
    return op(std::move(name), static_cast<void (T::*)(A)>(fn));
  }

  operator TypeInfo() { return std::move(info_); }

 private:
  static T& self(Component& c) { return static_cast<T&>(c); }
  static const T& self(const Component& c) { return static_cast<const T&>(c); }
  TypeInfo info_;
};

/// Starts the declaration of component type T (with the declared base type's fields, if any).
template <class T>
TypeBuilder<T> describe(std::string name, const TypeInfo* base = nullptr) {
  return TypeBuilder<T>(std::move(name), base);
}

}  // namespace eng
