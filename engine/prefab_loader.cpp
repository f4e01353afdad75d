// The one place that reads JSON content. Loading runs in two passes: the first builds every
// node and component and sets the plain fields; the second resolves references, so that a
// field may refer to a node that comes later in the file.

#include "engine/prefab_loader.h"

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <fstream>
#include <glm/common.hpp>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "engine/component.h"
#include "engine/palette.h"
#include "engine/resources.h"
#include "engine/type_info.h"

namespace eng {
namespace {

using Json = nlohmann::json;

// Far beyond any closet (storage, grid, layer, row, cell); keeps hostile files off the stack.
constexpr int kMaxNodeDepth = 64;
// plainValue counts the outermost list as depth 0 and refuses a list at depth 16, so sixteen lists
// inside one another pass and a seventeenth fails.
constexpr int kMaxValueDepth = 16;

std::string inQuotes(std::string_view s) {
  std::string out = "\"";
  out.append(s).push_back('"');
  return out;
}

// An empty `at` stands for the root node and adds no leading slash: "children/0" stays as it is,
// and joining "name" to it gives "children/0/name".
std::string join(const std::string& at, std::string_view key) {
  return at.empty() ? std::string(key) : at + "/" + std::string(key);
}

std::string nodeNamed(std::string_view path) {
  return path.empty() ? std::string("the root node") : "node " + inQuotes(path);
}

/// A colour named from the palette, `{"palette": NAME}` with its modifiers (palette.h), as the
/// four numbers a colour field reads; false with `why`.
bool paletteColour(const Json& j, FieldValue& out, std::string& why) {
  auto name = j.find("palette");
  if (name == j.end() || !name->is_string())
    return why = "expected a colour such as {\"palette\": \"wood\"}", false;
  // The loader's own message lands in `inner`, so the reason given for the field also says why the
  // palette itself failed to load.
  std::string inner;
  const auto palette = std::dynamic_pointer_cast<const Palette>(
      Resources::load(AssetKind::Palette, Palette::kPath, &inner));
  if (!palette) return why = "cannot load the palette: " + inner, false;
  auto found = palette->colours.find(name->get<std::string>());
  if (found == palette->colours.end())
    return why = "the palette has no colour " + inQuotes(name->get<std::string>()), false;
  Color c = found->second;
  // Every key is checked before any is applied. The order of the keys in the file therefore has no
  // effect on the colour, and the lambda below can read a modifier without testing its type again.
  for (const auto& [key, value] : j.items()) {
    if (key == "palette") continue;
    const bool known = key == "shade" || key == "lighten" || key == "alpha";
    if (!known)
      return why = "unexpected key " + inQuotes(key) + " (a palette colour takes shade, " +
                   "lighten, alpha)",
             false;
    if (!value.is_number()) return why = inQuotes(key) + " must be a number", false;
    const double v = value.get<double>();
    const double most = key == "shade" ? 2 : 1;
    // Written as a negation so that a NaN, which fails both comparisons, is refused too. Only
    // shade may exceed 1, which brightens.
    if (!(v >= 0 && v <= most))
      return why = inQuotes(key) + " must lie from 0 to " + (most == 2 ? "2" : "1"), false;
  }
  const auto modifier = [&](const char* key, double otherwise) {
    auto m = j.find(key);
    return m == j.end() ? otherwise : m->get<double>();
  };
  const auto shade = static_cast<float>(modifier("shade", 1));
  const auto lighten = static_cast<float>(modifier("lighten", 0));
  // The clamp comes before lightening, so the mix towards white starts from a valid colour. A
  // channel of 0.4 with shade 0.5 and lighten 0.25 becomes 0.2, then 0.2 + 0.8 * 0.25 = 0.4.
  Vec3 rgb = glm::clamp(Vec3(c) * shade, Vec3(0), Vec3(1));
  rgb += (Vec3(1) - rgb) * lighten;
  // Shade and lighten leave alpha alone; without an "alpha" key the palette's own value stands.
  c = Color(rgb, static_cast<float>(modifier("alpha", c.w)));
  out = FieldList{static_cast<double>(c.x), static_cast<double>(c.y), static_cast<double>(c.z),
                  static_cast<double>(c.w)};
  return true;
}

/// A plain (non-reference) JSON value as a FieldValue; false with `why`.
bool plainValue(const Json& j, FieldValue& out, std::string& why, int depth = 0) {
  switch (j.type()) {
    case Json::value_t::null:
      out = FieldValue{};
      return true;
    case Json::value_t::boolean:
      out = j.get<bool>();
      return true;
    // The parser gives this type to negative whole numbers; those without a minus sign arrive as
    // unsigned and are handled next.
    case Json::value_t::number_integer:
      out = static_cast<long long>(j.get<std::int64_t>());
      return true;
    case Json::value_t::number_unsigned: {
      const auto u = j.get<std::uint64_t>();
      // Field values carry whole numbers as signed 64-bit. 9223372036854775807 still fits; one
      // more becomes a double, which may round it, instead of wrapping to a negative number.
      out = u <= static_cast<std::uint64_t>(LLONG_MAX) ? FieldValue(static_cast<long long>(u))
                                                       : FieldValue(static_cast<double>(u));
      return true;
    }
    case Json::value_t::number_float:
      out = j.get<double>();
      return true;
    case Json::value_t::string:
      out = j.get<std::string>();
      return true;
    case Json::value_t::array: {
      if (depth >= kMaxValueDepth) {
        why = "lists nested too deeply";
        return false;
      }
      FieldList list;
      list.reserve(j.size());
      for (const Json& e : j) {
        // Each element is built in place in the new slot. `out` is assigned only after the last
        // one succeeds, so a failed list leaves it untouched.
        if (!plainValue(e, list.emplace_back(), why, depth + 1)) return false;
      }
      out = std::move(list);
      return true;
    }
    default:
      // A palette colour is the one object that counts as a plain value. Because lists recurse
      // through here, it may also stand inside a list.
      if (j.is_object() && j.contains("palette")) return paletteColour(j, out, why);
      why = "expected a value, not an object (this field holds no reference)";
      return false;
  }
}

/// Collects the names of a type's fields for "unknown field" messages.
std::string fieldNames(const TypeInfo& type) {
  std::string names;
  type.forEachField([&](const FieldInfo& f) { names += (names.empty() ? "" : ", ") + f.name; });
  return names.empty() ? type.name + " has no fields" : type.name + " has " + names;
}

// Builds one document's tree and then links it. node() and component() fill `pending_` on the way
// down, and resolveReferences() works through it once the tree is whole, so the order of the two
// calls matters. Both passes stop at the first failure and leave its text in `error`. Use a fresh
// Builder for each document.
class Builder {
 public:
  /// The node tree of `j`, or null after setting `error`.
  std::unique_ptr<Node> node(const Json& j, const std::string& at, int depth);
  /// The second pass: every reference field, against the finished tree.
  bool resolveReferences(const Node& root);

  // Empty as long as nothing has failed; buildPrefab relies on that to tell a finished list of
  // roots from one cut short.
  std::string error;

 private:
  // A reference field put off until the second pass. It owns nothing but its message path: the
  // component belongs to the tree and the value to the parsed document, so both must stay alive
  // and in place until resolveReferences() has run.
  struct PendingRef {
    Component* component;
    const FieldInfo* field;
    const Json* value;
    std::string where;
  };

  // Returns false so that a caller can record the error and leave in one statement; functions that
  // return a pointer add ", nullptr" after the call.
  bool fail(const std::string& where, std::string what) {
    error = (where.empty() ? std::string("the root node") : where) + ": " + what;
    return false;
  }
  bool vector3(const Json& j, const std::string& at, std::string_view key, Vec3& out);
  bool component(const Json& j, const std::string& where, Node& owner);
  bool reference(const Json& j, const FieldInfo& f, const Node& root, FieldValue& out,
                 std::string& why);

  std::vector<PendingRef> pending_;
};

// Goes through the same decoding as component fields. `f` is read only after decodeFloats has
// succeeded and filled it, and `out` keeps its old value on failure.
bool Builder::vector3(const Json& j, const std::string& at, std::string_view key, Vec3& out) {
  FieldValue v;
  std::string why;
  float f[3];
  if (!plainValue(j, v, why) || !codec_detail::decodeFloats(v, f, 3, &why))
    return fail(join(at, key), why);
  out = {f[0], f[1], f[2]};
  return true;
}

// Reads the node's own keys first, then adds its components, then recurses into its children. On a
// failure at any level null travels up, and each partly built node is destroyed with what it
// holds.
std::unique_ptr<Node> Builder::node(const Json& j, const std::string& at, int depth) {
  if (!j.is_object()) return fail(at, "expected a node object"), nullptr;
  // The root of a prefab is depth 0, so 64 levels below it are accepted. The roots of a scene
  // start at 1 because their holder takes level 0.
  if (depth > kMaxNodeDepth)
    return fail(at, "nodes nested deeper than " + std::to_string(kMaxNodeDepth) + " levels"),
           nullptr;
  auto n = std::make_unique<Node>();
  // The two lists are only noted during the loop and built after it. A wrong key of this node is
  // thus reported before anything below it is built, and components come before children whatever
  // the order of the keys.
  const Json* components = nullptr;
  const Json* children = nullptr;
  for (const auto& [key, value] : j.items()) {
    Vec3 v;
    if (key == "name" || key == "tag") {
      if (!value.is_string()) return fail(join(at, key), "expected a text"), nullptr;
      (key == "name" ? n->name : n->tag) = value.get<std::string>();
    } else if (key == "layer") {
      // Physics shifts a bit by the layer to test it against an int mask, hence the limit of 31.
      // An unsigned number too large for int64 turns negative in the conversion and fails the
      // first bound; 3.0 is a float and is refused as well.
      const bool ok = value.is_number_integer() && value.get<std::int64_t>() >= 0 &&
                      value.get<std::int64_t>() <= 31;
      if (!ok) return fail(join(at, key), "expected a layer number from 0 to 31"), nullptr;
      n->layer = static_cast<int>(value.get<std::int64_t>());
    } else if (key == "active") {
      if (!value.is_boolean()) return fail(join(at, key), "expected true or false"), nullptr;
      n->setActive(value.get<bool>());
    } else if (key == "position") {
      if (!vector3(value, at, key, v)) return nullptr;
      n->setLocalPosition(v);
    } else if (key == "rotation") {
      if (!vector3(value, at, key, v)) return nullptr;
      n->setLocalEulerAngles(v);
    } else if (key == "scale") {
      if (!vector3(value, at, key, v)) return nullptr;
      n->setLocalScale(v);
    } else if (key == "components" || key == "children") {
      if (!value.is_array()) return fail(join(at, key), "expected a list"), nullptr;
      (key == "components" ? components : children) = &value;
    } else {
      return fail(at, "unknown key " + inQuotes(key) +
                          " (a node has name, tag, layer, active, position, rotation, scale, "
                          "components, children)"),
             nullptr;
    }
  }
  if (components) {
    for (size_t i = 0; i < components->size(); ++i)
      if (!component((*components)[i], join(at, "components/" + std::to_string(i)), *n))
        return nullptr;
  }
  if (children) {
    for (size_t i = 0; i < children->size(); ++i) {
      std::unique_ptr<Node> child =
          node((*children)[i], join(at, "children/" + std::to_string(i)), depth + 1);
      if (!child) return nullptr;
      // The child is complete, with its own subtree, before it is attached. Children keep the
      // order of the file, which the index paths in references depend on.
      n->appendChild(std::move(child));
    }
  }
  return n;
}

// Creates the component and sets its plain fields at once, while reference fields only join
// `pending_`. A key that is neither "type", "enabled" nor a declared field is an error, so a
// misspelt name does not pass unnoticed.
bool Builder::component(const Json& j, const std::string& where, Node& owner) {
  if (!j.is_object()) return fail(where, "expected a component object");
  auto typeKey = j.find("type");
  if (typeKey == j.end()) return fail(where, "a component needs \"type\"");
  if (!typeKey->is_string()) return fail(where + ".type", "expected a text");
  const std::string typeName = typeKey->get<std::string>();
  const TypeInfo* type = TypeRegistry::find(typeName);
  if (!type) return fail(where, "unknown component type " + inQuotes(typeName));
  // A registered type without a create function can be looked up, for instance as the target of a
  // reference, but content cannot add it to a node.
  if (!type->create) return fail(where, typeName + " cannot be created on its own");
  // Later messages carry the type as well as the place, for example "children/1/components/0
  // (Camera).fieldOfView".
  const std::string at = where + " (" + typeName + ")";
  // The node owns the component from here on, before its fields are set; if a field fails, the
  // component goes when the node does.
  Component* c = owner.addComponent(type->create());
  for (const auto& [key, value] : j.items()) {
    if (key == "type") continue;
    const std::string fieldAt = at + "." + key;
    // "enabled" is a state of the component itself, so it is set directly instead of being looked
    // up among the type's fields.
    if (key == "enabled") {
      if (!value.is_boolean()) return fail(fieldAt, "expected true or false");
      c->setEnabled(value.get<bool>());
      continue;
    }
    const FieldInfo* f = type->field(key);
    if (!f) return fail(at, "unknown field " + inQuotes(key) + " (" + fieldNames(*type) + ")");
    // The target may sit in a part of the tree that is not built yet. Only the address of the JSON
    // value is kept, so the document must outlive the second pass.
    if (f->ref.kind != RefTarget::None) {
      pending_.push_back({c, f, &value, fieldAt});
      continue;
    }
    FieldValue v;
    std::string why;
    // Two different failures share this line: a value of no usable shape, and a value the field
    // itself rejects. Either one fills `why`.
    if (!plainValue(value, v, why) || !f->set(*c, v, &why)) return fail(fieldAt, why);
  }
  return true;
}

// Turns one JSON value into what the field's set() takes: nothing for null, a list for a record, a
// loaded asset, or a pointer into the tree under `root`. It does not set the field;
// resolveReferences() does that.
bool Builder::reference(const Json& j, const FieldInfo& f, const Node& root, FieldValue& out,
                        std::string& why) {
  if (j.is_null()) {
    out = FieldValue{};
    return true;
  }
  if (j.is_array()) {
    // A record holding a reference among plain values, such as a button's binding
    // [{"node": ..., "component": ...}, "Operation", argument] or a material
    // [colour, transparent, {"asset": ...}].
    FieldList parts;
    for (const Json& e : j) {
      FieldValue& part = parts.emplace_back();
      // A list inside the record counts as plain, so references are found only directly in the
      // record. One nested a list deeper reaches plainValue, which refuses the object.
      const bool plain = !e.is_object() || e.contains("palette");
      if (plain ? !plainValue(e, part, why) : !reference(e, f, root, part, why)) return false;
    }
    out = std::move(parts);
    return true;
  }
  const bool isAsset = f.ref.kind == RefTarget::AssetRef;
  const char* shape = isAsset
                          ? "expected an asset reference such as {\"asset\": \"unitColliderBox\"}"
                          : "expected a reference such as {\"node\": \"1/0\"}";
  if (!j.is_object()) return why = shape, false;
  // Once this loop has passed, each key present is an expected one and holds a text, so the reads
  // below need only ask whether a key exists.
  for (const auto& [key, value] : j.items()) {
    const bool known =
        isAsset ? key == "asset"
                : key == "node" || (key == "component" && f.ref.kind == RefTarget::ComponentRef);
    if (!known) return why = "unexpected key " + inQuotes(key) + "; " + shape, false;
    if (!value.is_string()) return why = inQuotes(key) + " must be a text", false;
  }
  if (isAsset) {
    auto path = j.find("asset");
    if (path == j.end()) return why = shape, false;
    std::string inner;
    // The kind to load comes from the field's declaration, not from the file, so content gives
    // only the path.
    AssetRef<Asset> asset = Resources::load(f.ref.assetKind, path->get<std::string>(), &inner);
    if (!asset)
      return why = "cannot load asset " + inQuotes(path->get<std::string>()) + ": " + inner, false;
    out = asset;
    return true;
  }
  auto path = j.find("node");
  if (path == j.end()) return why = shape, false;
  const std::string nodePath = path->get<std::string>();
  // Paths count from the root of this file's tree, so a reference cannot reach a node of another
  // prefab. In a scene the first index picks one of the roots.
  Node* target = root.findPath(nodePath);
  if (!target) return why = "no node at child path " + inQuotes(nodePath) + " in this file", false;
  if (f.ref.kind == RefTarget::NodeRef) {
    out = static_cast<Object*>(target);
    return true;
  }
  // A field of one component type may name a derived type; a field of any type must name one.
  const TypeInfo* wanted = f.ref.componentType ? f.ref.componentType() : nullptr;
  // Without a "component" key the search is for the field's declared type; a field that declares
  // none leaves this null and is refused below unless the key is given.
  const TypeInfo* named = wanted;
  if (auto name = j.find("component"); name != j.end()) {
    named = TypeRegistry::find(name->get<std::string>());
    if (!named) return why = "unknown component type " + inQuotes(name->get<std::string>()), false;
  }
  if (!named) return why = "expected {\"node\": ..., \"component\": \"TypeName\"}", false;
  // Components are tried in the node's order and the first that is a `named` settles the result.
  // isInstance also accepts derived types, so naming a base type finds a component derived from
  // it.
  for (const auto& c : target->components()) {
    if (!named->isInstance(*c)) continue;
    if (wanted && !wanted->isInstance(*c))
      return why = "a " + named->name + " is not a " + wanted->name, false;
    out = static_cast<Object*>(c.get());
    return true;
  }
  return why = nodeNamed(nodePath) + " has no " + named->name, false;
}

// Must run after the whole tree is built and while the document is still alive, since each entry
// points into both. Components are changed through the pointers in `pending_`, which is why a
// const root is enough.
bool Builder::resolveReferences(const Node& root) {
  for (const PendingRef& p : pending_) {
    FieldValue v;
    std::string why;
    // A list field is resolved element by element, so that an error can name the index, with "/2"
    // for the third. An array given to any other field is handled in reference() as one record.
    if (p.field->isList) {
      if (!p.value->is_array()) return fail(p.where, "expected a list of references");
      FieldList list;
      for (size_t i = 0; i < p.value->size(); ++i) {
        if (!reference((*p.value)[i], *p.field, root, list.emplace_back(), why))
          return fail(p.where + "/" + std::to_string(i), why);
      }
      v = std::move(list);
    } else if (!reference(*p.value, *p.field, root, v, why)) {
      return fail(p.where, why);
    }
    if (!p.field->set(*p.component, v, &why)) return fail(p.where, why);
  }
  return true;
}

/// nlohmann's message without its "[json.exception.parse_error.101] " prefix; a syntax error's
/// names the line and column.
std::string jsonMessage(const char* what) {
  std::string_view s(what);
  // The prefix is cut only when both its start and its end are found; any other message is passed
  // on whole. The 2 skips the bracket and the space.
  if (const size_t end = s.find("] ");
      s.starts_with("[json.exception.") && end != std::string_view::npos)
    s.remove_prefix(end + 2);
  return std::string(s);
}

/// Follows the parser through the document, so that an error it raises in the middle of a value
/// (a number too large for a double) can name where: "children/2/position/0".
class ParsePath {
 public:
  // Keeps a stack with one level for each list or object still open. For {"position": [1, 1e999]}:
  // the object opens, the key is stored, the list opens at index 0, the value 1 moves it to 1, and
  // the parser then throws, leaving the path "position/1". It returns true throughout because
  // false would make the parser drop the value.
  bool onEvent(Json::parse_event_t event, const Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
      case Json::parse_event_t::array_start:
        levels_.push_back({event == Json::parse_event_t::array_start, 0, {}});
        break;
      case Json::parse_event_t::key:
        if (!levels_.empty()) levels_.back().key = parsed.get<std::string>();
        break;
      case Json::parse_event_t::object_end:
      case Json::parse_event_t::array_end:
        if (!levels_.empty()) levels_.pop_back();
        [[fallthrough]];  // the finished list or object is one value of the level around it
      case Json::parse_event_t::value:
        // Only lists count their values; in an object the next key event replaces the name. The
        // index therefore points at the element about to be read.
        if (!levels_.empty() && levels_.back().inList) ++levels_.back().index;
        break;
    }
    return true;
  }

  std::string path() const {
    std::string out;
    for (const Level& l : levels_) out = join(out, l.inList ? std::to_string(l.index) : l.key);
    return out;
  }

 private:
  // `inList` says which of the other two fields is in use: the index for a list, the key for an
  // object.
  struct Level {
    bool inList;
    size_t index;
    std::string key;
  };
  std::vector<Level> levels_;
};

// The first attempt runs without a callback to keep ordinary loads fast. The second is made only
// after a failure that the parser could not place in the text. Whenever nothing is returned after
// an error, `error` holds the reason.
std::optional<Json> parseJson(std::string_view text, std::string* error) {
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    *error = jsonMessage(e.what());  // it has the line and column
    return std::nullopt;
  } catch (const Json::exception&) {
    // Raised in the middle of a value: read again, this time following the parser (which costs
    // a good part of the reading), to name where.
  }
  // Declared outside the try block so that the levels open at the moment of the throw can still be
  // read in the handler.
  ParsePath where;
  try {
    return Json::parse(text.begin(), text.end(), [&](int, Json::parse_event_t e, Json& parsed) {
      return where.onEvent(e, parsed);
    });
  } catch (const Json::exception& e) {
    const std::string at = where.path();
    *error = (at.empty() ? std::string("the root node") : at) + ": " + jsonMessage(e.what());
  }
  return std::nullopt;
}

/// The prefab of a parsed document (a node tree, or a scene's roots).
std::shared_ptr<Prefab> buildPrefab(const Json& doc, std::string* error) {
  Builder b;
  std::unique_ptr<Node> root;
  // The key "roots" alone makes a document a scene; a node has no such key. Other keys beside it
  // are refused, not ignored.
  if (doc.is_object() && doc.contains("roots")) {
    // A scene file: an unnamed holder of the roots.
    const Json& roots = doc.at("roots");
    if (doc.size() != 1) {
      *error = "a scene file holds only \"roots\"";
      return nullptr;
    }
    if (!roots.is_array()) {
      *error = "roots: expected a list of nodes";
      return nullptr;
    }
    root = std::make_unique<Node>("");
    for (size_t i = 0; i < roots.size(); ++i) {
      std::unique_ptr<Node> n = b.node(roots[i], "roots/" + std::to_string(i), 1);
      // The break leaves a holder with only some of its roots; the check of `error` after the loop
      // discards it.
      if (!n) break;
      root->appendChild(std::move(n));
    }
    if (!b.error.empty()) root.reset();
  } else if (doc.is_object()) {
    root = b.node(doc, "", 0);
  } else {
    b.error = "expected a node object, or {\"roots\": [...]} for a scene";
  }
  // The order matters: after a failed build the pending entries may point at destroyed components,
  // and with no root they are never followed.
  if (!root || !b.resolveReferences(*root)) {
    *error = b.error;
    return nullptr;
  }
  return std::make_shared<Prefab>(std::move(root));
}

/// A file's document as parseJson left it: the JSON, or the error.
struct ParsedFile {
  // Empty when parsing failed, in which case `error` says why. Keeping both lets a failure on the
  // read-ahead thread be reported later by the load that asks for the file.
  std::optional<Json> doc;
  std::string error;
};

/// The whole text of `file`, or nothing when it cannot be read.
std::optional<std::string> fileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // An empty file sets the fail bit on `text`, not on `in`, so it comes back as an empty text and
  // the JSON parser reports it.
  if (!in || in.bad()) return std::nullopt;
  return std::move(text).str();
}

/// The prefab of a document parsed earlier, as parsePrefab.
std::shared_ptr<Prefab> buildParsed(ParsedFile& parsed, std::string* error) {
  // The message is moved out, so a ParsedFile is good for one build. The document need only live
  // until this returns: the finished prefab holds no pointer into it.
  if (!parsed.doc) {
    *error = std::move(parsed.error);
    return nullptr;
  }
  try {
    return buildPrefab(*parsed.doc, error);
  } catch (const Json::exception& e) {
    // The builder checks each value's type before it reads it; this is the net under that.
    *error = "while reading the document: " + jsonMessage(e.what());
    return nullptr;
  }
}

/// Every string under an "asset" key in `value`.
void assetPaths(const Json& value, std::vector<std::string>& out) {
  // Does not know which fields are references, so it gathers the paths of assets of any kind;
  // readAheadFiles drops those for which no .json file is found.
  if (value.is_array()) {
    for (const Json& v : value) assetPaths(v, out);
  } else if (value.is_object()) {
    for (const auto& [key, v] : value.items()) {
      if (key == "asset" && v.is_string()) {
        out.push_back(v.get<std::string>());
      } else {
        assetPaths(v, out);
      }
    }
  }
}

}  // namespace

std::shared_ptr<Prefab> parsePrefab(std::string_view text, std::string* error) {
  ParsedFile parsed;
  parsed.doc = parseJson(text, &parsed.error);
  return buildParsed(parsed, error);
}

// State common to the worker and the loading thread; `mutex` guards the three fields below it.
// Both the worker and the PrefabReadAhead hold it through a shared_ptr.
struct PrefabReadAhead::Shared {
  std::mutex mutex;
  std::condition_variable changed;
  std::map<std::filesystem::path, ParsedFile> parsed;  ///< by canonical path, until taken
  // True from the start, so a load that asks before the worker has begun waits for it instead of
  // finding nothing.
  bool working = true;
  int taken = 0;
};

namespace {

// The read-ahead loads take from; main thread only.
PrefabReadAhead::Shared* activeReadAhead = nullptr;

/// Parses `scene` and, breadth first, the .json files its assets name (then theirs).
void readAheadFiles(const std::filesystem::path& root, const std::string& scene,
                    PrefabReadAhead::Shared& shared) {
  std::error_code ec;
  const std::filesystem::path realRoot = std::filesystem::canonical(root, ec);
  if (ec) return;
  std::vector<std::string> queue{scene};
  std::set<std::filesystem::path> seen;
  // Goes by index because assetPaths appends to the queue inside the loop, which may move its
  // elements. New paths go to the end, which gives the breadth-first order.
  for (size_t i = 0; i < queue.size(); ++i) {
    // Only files Resources would read: plain files inside the content folder, symlinks resolved.
    if (queue[i].empty() || queue[i].front() == '/' || queue[i].find("..") != std::string::npos)
      continue;
    const std::filesystem::path file = std::filesystem::canonical(root / (queue[i] + ".json"), ec);
    // `seen` holds resolved paths, so a file reached by two names is parsed once and prefabs that
    // name each other do not loop for ever.
    if (ec || !std::filesystem::is_regular_file(file, ec) || !seen.insert(file).second) continue;
    // Compares whole path components, not characters: a folder "content2" is not taken to lie
    // inside "content". Stopping before the end of realRoot means the file is outside it.
    const auto [r, f] = std::mismatch(realRoot.begin(), realRoot.end(), file.begin(), file.end());
    if (r != realRoot.end()) continue;
    std::optional<std::string> text = fileText(file);
    if (!text) continue;  // the load reads it again and says why
    ParsedFile parsed;
    // Reading and parsing happen without the lock, so the loading thread can take finished
    // documents meanwhile. Nodes are not built here, since objects belong to the main thread.
    parsed.doc = parseJson(*text, &parsed.error);
    // Must come before the document is moved into the map below.
    if (parsed.doc) assetPaths(*parsed.doc, queue);
    const std::lock_guard lock(shared.mutex);
    shared.parsed.emplace(file, std::move(parsed));
    shared.changed.notify_all();
  }
}

/// The document of `file` from the read-ahead, once the worker has it; nothing when there is
/// no read-ahead or it does not read that file.
std::optional<ParsedFile> takeReadAhead(const std::filesystem::path& file) {
  PrefabReadAhead::Shared* shared = activeReadAhead;
  if (!shared) return std::nullopt;
  std::unique_lock lock(shared->mutex);
  // Waits for this file or for the worker's end, whichever comes first; a file the worker does not
  // read is thus held up until the queue is done. The condition is tested before sleeping, so an
  // earlier notification is not missed.
  shared->changed.wait(lock, [&] { return !shared->working || shared->parsed.contains(file); });
  auto it = shared->parsed.find(file);
  if (it == shared->parsed.end()) return std::nullopt;
  // A document is handed out once. Loading the same file again finds no entry and reads it from
  // disk.
  ParsedFile parsed = std::move(it->second);
  shared->parsed.erase(it);
  ++shared->taken;
  return parsed;
}

}  // namespace

PrefabReadAhead::PrefabReadAhead(const std::filesystem::path& contentRoot, const std::string& scene)
    : shared_(std::make_shared<Shared>()) {
  activeReadAhead = shared_.get();
  // The lambda copies the folder, the scene name and the shared_ptr, because the constructor's
  // reference arguments may be gone while the thread still runs.
  worker_ = std::thread([shared = shared_, contentRoot, scene] {
    readAheadFiles(contentRoot, scene, *shared);
    const std::lock_guard lock(shared->mutex);
    // Set on every normal return of readAheadFiles, even when the folder was not found; otherwise
    // a load waiting for a file that was not read would never wake.
    shared->working = false;
    shared->changed.notify_all();
  });
}

PrefabReadAhead::~PrefabReadAhead() {
  // Blocks until the worker has gone through its whole queue; there is no way to stop it early.
  worker_.join();
  // A later PrefabReadAhead may have put itself here already, and its pointer must stay.
  if (activeReadAhead == shared_.get()) activeReadAhead = nullptr;
}

int PrefabReadAhead::taken() const {
  const std::lock_guard lock(shared_->mutex);
  return shared_->taken;
}

std::shared_ptr<Asset> loadPrefabFile(const std::filesystem::path& file, std::string* error) {
  // A document the worker failed to parse also ends here, with its stored error; the file is not
  // read a second time.
  if (std::optional<ParsedFile> ahead = takeReadAhead(file)) return buildParsed(*ahead, error);
  std::optional<std::string> text = fileText(file);
  if (!text) {
    *error = "cannot be read";
    return nullptr;
  }
  return parsePrefab(*text, error);
}

// One bad entry fails the whole palette, so no half-filled one is ever returned.
std::shared_ptr<Asset> parsePalette(std::string_view text, std::string* error) {
  std::optional<Json> parsed = parseJson(text, error);
  if (!parsed) return nullptr;
  if (!parsed->is_object()) {
    *error = "expected an object of colour names and [red, green, blue (, alpha)] values";
    return nullptr;
  }
  auto palette = std::make_shared<Palette>();
  for (const auto& [name, value] : parsed->items()) {
    const bool shaped = value.is_array() && (value.size() == 3 || value.size() == 4);
    // Starts at 1 in all four channels, so a colour given as three numbers is opaque.
    Color c{1};
    // An entry of the wrong shape skips the loop and is reported just after it, so the indexing
    // here never meets a value that is not a list or has more than four elements.
    for (size_t i = 0; shaped && i < value.size(); ++i) {
      if (!value[i].is_number() || !(value[i].get<double>() >= 0 && value[i].get<double>() <= 1)) {
        *error = inQuotes(name) + "/" + std::to_string(i) + ": expected a number from 0 to 1";
        return nullptr;
      }
      c[static_cast<int>(i)] = value[i].get<float>();
    }
    if (!shaped) {
      *error = inQuotes(name) + ": expected [red, green, blue] or [red, green, blue, alpha]";
      return nullptr;
    }
    palette->colours.emplace(name, c);
  }
  return palette;
}

// Reads from disk directly and does not ask the read-ahead for the file.
std::shared_ptr<Asset> loadPaletteFile(const std::filesystem::path& file, std::string* error) {
  const std::optional<std::string> text = fileText(file);
  if (!text) {
    *error = "cannot be read";
    return nullptr;
  }
  return parsePalette(*text, error);
}

}  // namespace eng
