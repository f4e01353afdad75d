/*
 * Turns a node tree into one line of JSON, leaving out most values that equal their defaults.
 * prefabText starts writeNode at the root, which recurses through the children and hands each
 * component to writeComponent; fields become text in fieldText, where references turn into
 * child-index paths from that same root. A problem does not stop the walk: the first one is kept,
 * and prefabText then returns an empty string instead of the text.
 */
#include "tools/prefab_writer.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/asset.h"
#include "engine/component.h"
#include "engine/field_value.h"
#include "engine/json_writer.h"
#include "engine/node.h"
#include "engine/type_info.h"

namespace {

/// The shortest text that reads back as the same float, when `d` is a float; else as a double.
std::string number(double d) {
  char buf[32];
  // A float 0.1 widened to double is 0.10000000149011612; going back through float writes it as
  // 0.1.
  const auto f = static_cast<float>(d);
  const auto [end, ec] = static_cast<double>(f) == d ? std::to_chars(buf, buf + sizeof buf, f)
                                                     : std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, end);
}

std::string vector3(eng::Vec3 v) {
  return "[" + number(v.x) + "," + number(v.y) + "," + number(v.z) + "]";
}

/// The child-index path of `n` from `root` ("" for the root), or false when it is elsewhere.
bool pathFrom(const eng::Node& root, const eng::Node& n, std::string& path) {
  // The climb collects indices from the node upwards, so they are joined in reverse: child 0 of
  // the root's child 2 gives {0, 2} and the path "2/0". On failure `path` is left as it was.
  std::vector<int> indices;
  const eng::Node* at = &n;
  for (; at && at != &root; at = at->parent()) indices.push_back(at->siblingIndex());
  if (at != &root) return false;
  path.clear();
  for (auto it = indices.rbegin(); it != indices.rend(); ++it)
    path += (path.empty() ? "" : "/") + std::to_string(*it);
  return true;
}

void writeNode(const eng::Node& n, const eng::Node& root, std::string& out, std::string* error);

// Fields are compared as text with those of a newly created component, and equal ones are omitted;
// a type without `create` gets all its fields written. `error` must not be null here or in
// writeNode.
void writeComponent(const eng::Component& c, const eng::Node& root, std::string& out,
                    std::string* error) {
  const eng::TypeInfo& type = c.type();
  out += "{\"type\":" + eng::JsonWriter::quote(type.name);
  if (!c.enabled()) out += ",\"enabled\":false";
  const std::unique_ptr<eng::Component> fresh = type.create ? type.create() : nullptr;
  type.forEachField([&](const eng::FieldInfo& f) {
    std::string problem;
    const std::string value = fieldText(f.get(c), root, &problem);
    // Recorded before the comparison with the default, because a reference outside the tree is
    // written as null and could match a default null, which would drop the field silently.
    if (!problem.empty() && error->empty()) {
      std::string path;
      pathFrom(root, c.node(), path);
      *error = "node \"" + path + "\" (" + type.name + ")." + f.name + ": " + problem;
    }
    if (fresh) {
      std::string ignored;
      if (fieldText(f.get(*fresh), root, &ignored) == value) return;
    }
    out += "," + eng::JsonWriter::quote(f.name) + ":" + value;
  });
  out += "}";
}

bool isFinite(eng::Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void writeNode(const eng::Node& n, const eng::Node& root, std::string& out, std::string* error) {
  // JSON has no nan or inf, and no node of the game can stand anywhere with them.
  for (const auto& [what, v] : {std::pair{"position", n.localPosition()},
                                {"rotation", n.localEulerAngles()},
                                {"scale", n.localScale()}}) {
    if (!isFinite(v) && error->empty()) {
      std::string path;
      pathFrom(root, n, path);
      *error = "node \"" + path + "\": its " + what + " is not a finite number (nan or inf)";
    }
  }
  // The name is written even when empty, so every later key can start with a comma.
  out += "{\"name\":" + eng::JsonWriter::quote(n.name);
  if (n.tag != "Untagged") out += ",\"tag\":" + eng::JsonWriter::quote(n.tag);
  if (n.layer != 0) out += ",\"layer\":" + std::to_string(n.layer);
  if (!n.activeSelf()) out += ",\"active\":false";
  if (n.localPosition() != eng::Vec3(0)) out += ",\"position\":" + vector3(n.localPosition());
  // Compared with zero after rounding, so a rotation of 0.0004 degrees is left out.
  const eng::Vec3 angles = fileAngles(n.localEulerAngles());
  if (angles != eng::Vec3(0)) out += ",\"rotation\":" + vector3(angles);
  if (n.localScale() != eng::Vec3(1)) out += ",\"scale\":" + vector3(n.localScale());
  if (!n.components().empty()) {
    out += ",\"components\":[";
    for (size_t i = 0; i < n.components().size(); ++i) {
      if (i) out += ",";
      writeComponent(*n.components()[i], root, out, error);
    }
    out += "]";
  }
  if (n.childCount() > 0) {
    out += ",\"children\":[";
    // Children keep their sibling order, since the paths in references count on it.
    for (int i = 0; i < n.childCount(); ++i) {
      if (i) out += ",";
      writeNode(*n.child(i), root, out, error);
    }
    out += "]";
  }
  out += "}";
}

}  // namespace

// Rounds to thousandths of a degree and takes 360 from angles above 180: 270 becomes -90, 180
// stays, and 359.9996 rounds to 360 and ends as 0.
eng::Vec3 fileAngles(eng::Vec3 a) {
  // Without the last float digits of the conversion from the node's rotation.
  for (int i = 0; i < 3; ++i) {
    float v = std::round(a[i] * 1000.0f) / 1000.0f;
    if (v > 180.0f) v -= 360.0f;
    if (v == 0.0f) v = 0.0f;  // no "-0"
    a[i] = v;
  }
  return a;
}

// Returns text even when there is a problem, such as "null" for an outside reference or "nan" for
// a number, so the caller must look at `error` before using it. `error` may be null, and a message
// already in it is kept.
std::string fieldText(const eng::FieldValue& value, const eng::Node& root, std::string* error) {
  struct Visitor {
    const eng::Node& root;
    std::string* error;
    std::string operator()(std::monostate) const { return "null"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(long long i) const { return std::to_string(i); }
    std::string operator()(double d) const {
      if (!std::isfinite(d) && error && error->empty())
        *error = "a number that is not finite (nan or inf)";
      return number(d);
    }
    std::string operator()(const std::string& s) const { return eng::JsonWriter::quote(s); }
    std::string operator()(eng::Object* o) const {
      if (!o) return "null";
      auto* n = dynamic_cast<eng::Node*>(o);
      auto* c = dynamic_cast<eng::Component*>(o);
      // An object that is neither a node nor a component has no place in the tree and is reported
      // like an outside reference.
      const eng::Node* at = n ? n : c ? &c->node() : nullptr;
      std::string path;
      if (!at || !pathFrom(root, *at, path)) {
        if (error && error->empty()) *error = "a reference to something outside the file";
        return "null";
      }
      std::string text = "{\"node\":" + eng::JsonWriter::quote(path);
      if (c) text += ",\"component\":" + eng::JsonWriter::quote(c->type().name);
      return text + "}";
    }
    std::string operator()(const std::shared_ptr<const eng::Asset>& a) const {
      if (!a) return "null";
      if (a->path.empty()) {
        if (error && error->empty()) *error = "an asset made in code, which has no resource path";
        return "null";
      }
      return "{\"asset\":" + eng::JsonWriter::quote(a->path) + "}";
    }
    std::string operator()(const eng::FieldList& list) const {
      std::string text = "[";
      for (size_t i = 0; i < list.size(); ++i)
        text += (i ? "," : "") + std::visit(*this, list[i].value);
      return text + "]";
    }
  };
  return std::visit(Visitor{root, error}, value.value);
}

// Problems are gathered in a local string, so a null `error` still gives an empty result on
// failure; on success `*error` is not touched.
std::string prefabText(const eng::Node& root, std::string* error) {
  std::string out;
  std::string problem;
  writeNode(root, root, out, &problem);
  if (!problem.empty()) {
    if (error) *error = problem;
    return {};
  }
  return out + "\n";
}
