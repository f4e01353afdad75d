/*
 * Runs one editor operation on a prefab file and writes the file back when its tree changed.
 * runAuthoring finds the operation, by short name or as Type.operation, instances the prefab under
 * a switched-off node of an engine of its own, and takes a snapshot of the tree as text. It then
 * finds or adds the component, sets its fields, calls the operation and steps the engine once so
 * that destroyed objects go. Comparing a second snapshot with the first gives the lines of change,
 * which also decide whether there is anything to write.
 */
#include "author/closet_author.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/field_value.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/prefab.h"
#include "engine/prefab_loader.h"
#include "engine/resources.h"
#include "engine/type_info.h"
#include "engine/whole_file.h"
#include "session/game_types.h"
#include "tools/prefab_writer.h"

namespace {

/// An operation by its short name: the component and operation it runs, the flag it raises
/// (the editor's inspector switch), the list or node field it points at the chosen node when
/// the author left it empty, the field that holds its result, always told, and the model field
/// it cannot do without (without its model, `cells` would only empty the node).
struct Operation {
  const char* name;
  const char* type;
  const char* op;
  const char* flag;
  const char* target;
  const char* output;
  const char* needs;
};

// A null entry skips that step. A name under target or needs must be a registered field of its
// type, because runAuthoring uses what the lookup returns directly.
constexpr Operation kOperations[] = {
    {"grid", "ColliderCreaterRunTime", "build", nullptr, nullptr, nullptr, nullptr},
    {"prefilled", "GetListPlacedCollider", "OnValidate", "Allowed", nullptr, "outPutString",
     nullptr},
    {"scale", "SaveStoragesScale", "setScale", nullptr, nullptr, nullptr, nullptr},
    {"arrows", "SetBasketArrows", "OnValidate", "setArrow", "allBaskets", nullptr, nullptr},
    {"basket-model", "SetBasketArrows", "replaceBasketMesh", nullptr, "allBaskets", nullptr,
     "newBasket"},
    {"bounds", "SetFridgeBounds", "OnValidate", "allowed", "fridges", nullptr, nullptr},
    {"differences", "PositionDifference", "OnValidate", "allowed", "storageParent", nullptr,
     nullptr},
    {"cells", "CreateLevelCells", "createCells", nullptr, nullptr, nullptr, "cellPrefab"},
};

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// Climbs from the node to the root, putting each sibling index in front: index 2 under index 0
// gives "0/2". The root itself has the empty path, which where() tells as "root".
std::string pathOf(const eng::Node& root, const eng::Node& n) {
  std::string path;
  for (const eng::Node* at = &n; at && at != &root; at = at->parent())
    path = std::to_string(at->siblingIndex()) + (path.empty() ? "" : "/" + path);
  return path;
}

// Text made only of digits and slashes is taken as a child path, so a node named "12" cannot be
// reached by its name. Other text is matched against names depth first from the root, and the
// first match wins when several nodes share a name.
eng::Node* findNode(eng::Node& root, const std::string& wanted) {
  if (wanted.find_first_not_of("0123456789/") == std::string::npos) return root.findPath(wanted);
  std::function<eng::Node*(eng::Node&)> byName = [&](eng::Node& n) -> eng::Node* {
    if (n.name == wanted) return &n;
    for (const auto& c : n.children())
      if (eng::Node* found = byName(*c)) return found;
    return nullptr;
  };
  return byName(root);
}

/// What the diff compares: per node its own values, per component its fields, as file text.
struct NodeState {
  // The path and name are copies because a removed node can no longer be asked for them. Nodes and
  // components are told apart by address, so one that was renamed or moved still counts as the
  // same.
  std::string path;
  std::string name;
  std::map<std::string, std::string> values;
  std::map<const eng::Component*, std::pair<std::string, std::map<std::string, std::string>>>
      components;
};
using Snapshot = std::unordered_map<const eng::Node*, NodeState>;

std::string vectorText(eng::Vec3 v, const eng::Node& root) {
  return fieldText(eng::FieldCodec<eng::Vec3>::encode(v), root, nullptr);
}

// Values are held as text, so a change too small to show in the text is not a difference.
void snapshot(const eng::Node& root, const eng::Node& n, Snapshot& out) {
  NodeState& s = out[&n];
  s.path = pathOf(root, n);
  s.name = n.name;
  s.values = {{"name", quoted(n.name)},
              {"tag", quoted(n.tag)},
              {"layer", std::to_string(n.layer)},
              {"active", n.activeSelf() ? "true" : "false"},
              {"position", vectorText(n.localPosition(), root)},
              {"rotation", vectorText(fileAngles(n.localEulerAngles()), root)},
              {"scale", vectorText(n.localScale(), root)}};
  for (const auto& c : n.components()) {
    auto& [type, fields] = s.components[c.get()];
    type = c->type().name;
    c->type().forEachField([&, comp = c.get()](const eng::FieldInfo& f) {
      std::string ignored;
      fields[f.name] = fieldText(f.get(*comp), root, &ignored);
    });
  }
  for (const auto& child : n.children()) snapshot(root, *child, out);
}

int countNodes(const eng::Node& n) {
  int total = 1;
  for (const auto& c : n.children()) total += countNodes(*c);
  return total;
}

std::string where(const NodeState& s) {
  return (s.path.empty() ? std::string("root") : s.path) + " " + quoted(s.name);
}

// Walks the tree as it is now for what was added or changed, then goes through the old snapshot
// for what is gone. The old pointers serve as keys only and are not followed, since their nodes
// may have been destroyed.
std::vector<std::string> differences(const eng::Node& root, const Snapshot& before) {
  Snapshot after;
  snapshot(root, root, after);
  std::vector<std::string> lines;
  std::function<void(const eng::Node&)> walk = [&](const eng::Node& n) {
    auto old = before.find(&n);
    const NodeState& now = after.at(&n);
    if (old == before.end()) {
      // countNodes counts the node itself, hence the 1 taken off.
      const int below = countNodes(n) - 1;
      lines.push_back("added " + where(now) +
                      (below ? " with " + std::to_string(below) + " nodes under it" : ""));
      // The nodes below are covered by the count in that line, so they get no lines of their own.
      return;
    }
    // at() finds each key because snapshot() writes the same set for every node.
    for (const auto& [key, value] : now.values)
      if (old->second.values.at(key) != value)
        lines.push_back(where(now) + ": " + key + " " + old->second.values.at(key) + " -> " +
                        value);
    for (const auto& [component, state] : now.components) {
      auto was = old->second.components.find(component);
      if (was == old->second.components.end()) {
        lines.push_back(where(now) + ": added " + state.first);
        continue;
      }
      for (const auto& [field, value] : state.second)
        if (was->second.second.at(field) != value)
          lines.push_back(where(now) + " (" + state.first + ")." + field + ": " +
                          was->second.second.at(field) + " -> " + value);
    }
    for (const auto& [component, state] : old->second.components)
      if (!now.components.count(component))
        lines.push_back(where(now) + ": removed " + state.first);
    for (const auto& c : n.children()) walk(*c);
  };
  walk(root);
  for (const auto& [n, state] : before)
    if (!after.count(n)) {
      // Only the top of a removed subtree is told.
      bool parentGone = false;
      // Compares the paths from before the run. If "1" and "1/0" are both gone, "1/0" starts with
      // "1/" and is left out; the slash keeps "1" from passing as the parent of "10".
      for (const auto& [m, other] : before)
        if (!after.count(m) && state.path.size() > other.path.size() &&
            state.path.starts_with(other.path + (other.path.empty() ? "" : "/")))
          parentGone = true;
      if (!parentGone) lines.push_back("removed " + where(state));
    }
  return lines;
}

/// The number reader takes "nan" and "inf", which no file can hold.
std::optional<eng::FieldValue> notFinite(const std::string& value, std::string& why) {
  why = quoted(value) + " holds a number that is not finite (nan or inf)";
  return std::nullopt;
}

/// The field value the text `value` stands for, by what the field holds.
std::optional<eng::FieldValue> parseValue(const eng::FieldInfo& f, const std::string& value,
                                          eng::Node& root, std::string& why) {
  // What the field refers to decides first, so an asset name or child path made of digits is not
  // read as a number.
  if (f.ref.kind == eng::RefTarget::AssetRef) {
    auto asset = eng::Resources::load(f.ref.assetKind, value, &why);
    if (!asset) return std::nullopt;
    return eng::FieldValue(asset);
  }
  if (f.ref.kind != eng::RefTarget::None) {
    // Unlike the request's node, a reference is looked up by child path alone, not by name.
    eng::Node* n = root.findPath(value);
    if (!n) return why = "no node at child path " + quoted(value), std::nullopt;
    return eng::FieldValue(static_cast<eng::Object*>(n));
  }
  if (value == "true" || value == "false") return eng::FieldValue(value == "true");
  try {
    size_t used = 0;
    // A number counts only when it uses up the whole text: "12" becomes an integer, while "1.5"
    // stops after one character here and is read again as a double. "1,2,3" fits neither and goes
    // on to the list below.
    const long long i = std::stoll(value, &used);
    if (used == value.size()) return eng::FieldValue(i);
    const double d = std::stod(value, &used);
    if (used == value.size() && !std::isfinite(d)) return notFinite(value, why);
    if (used == value.size()) return eng::FieldValue(d);
  } catch (const std::exception&) {
  }
  if (value.find(',') != std::string::npos) {
    eng::FieldList list;
    size_t start = 0;
    for (;;) {
      const size_t comma = value.find(',', start);
      try {
        // For the last part comma is npos, so the count reaches past the end and substr takes the
        // rest.
        const double d = std::stod(value.substr(start, comma - start));
        if (!std::isfinite(d)) return notFinite(value, why);
        list.emplace_back(d);
      } catch (const std::exception&) {
        // One part that is no number makes the whole value plain text, so "Milk, eggs" stays a
        // string.
        return eng::FieldValue(value);
      }
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    return eng::FieldValue(std::move(list));
  }
  return eng::FieldValue(value);
}

}  // namespace

std::vector<std::pair<std::string, std::string>> authorOperations() {
  std::vector<std::pair<std::string, std::string>> list;
  for (const Operation& o : kOperations)
    list.emplace_back(o.name, std::string(o.type) + "." + o.op);
  return list;
}

AuthorResult runAuthoring(const AuthorRequest& request) {
  AuthorResult result;
  const std::string file = request.file.generic_string();
  // Fills `result` in place and returns a copy of it. That lets `set` drop the copy and return
  // false, while its callers return `result` with the error already in it.
  auto bad = [&](const std::string& what) {
    result.status = 2;
    result.error = file + ": " + what;
    return result;
  };
  registerGameTypes();

  // Which component and operation.
  Operation op{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  std::string typeName, opName;
  for (const Operation& o : kOperations)
    if (request.operation == o.name) op = o;
  if (op.name) {
    typeName = op.type;
    opName = op.op;
  } else if (const size_t dot = request.operation.find('.'); dot != std::string::npos) {
    typeName = request.operation.substr(0, dot);
    opName = request.operation.substr(dot + 1);
  }
  const eng::TypeInfo* type = typeName.empty() ? nullptr : eng::TypeRegistry::find(typeName);
  const eng::OperationInfo* operation = type ? type->operation(opName) : nullptr;
  if (!operation) {
    result.status = 2;
    result.error = "unknown operation " + quoted(request.operation);
    return result;
  }

  std::string error;
  std::shared_ptr<eng::Asset> loaded = eng::loadPrefabFile(request.file, &error);
  // Casting a null pointer gives null, so one check covers both failures; an empty error then
  // means the file loaded but holds another kind of asset.
  auto prefab = std::dynamic_pointer_cast<eng::Prefab>(loaded);
  if (!prefab) return bad(error.empty() ? "not a prefab" : error);

  eng::Engine engine;
  eng::Node* holder = engine.scene().createNode("editing");
  holder->setActive(false);  // nothing of the file wakes up or runs
  // Instanced only after the holder is switched off, so the nodes are inactive from the start.
  eng::Node* root = engine.instantiate(prefab->root(), holder);
  eng::Node* target = findNode(*root, request.node);
  if (!target) return bad("no node " + quoted(request.node));

  // Taken before the component is added and its fields are set, so both count as changes if they
  // last.
  Snapshot before;
  snapshot(*root, *root, before);
  eng::Component* component = target->getComponent(*type);
  const bool added = component == nullptr;
  if (added) {
    if (!type->create) return bad(typeName + " cannot be added to a node");
    component = target->addComponent(type->create());
  }
  // The comma expressions run `bad` for its effect on `result` and then yield false.
  auto set = [&](const std::string& name, const eng::FieldValue& value) {
    const eng::FieldInfo* f = type->field(name);
    std::string why;
    if (!f)
      return bad("node " + quoted(pathOf(*root, *target)) + ": " + typeName + " has no field " +
                 quoted(name)),
             false;
    if (!f->set(*component, value, &why))
      return bad("node " + quoted(pathOf(*root, *target)) + " (" + typeName + ")." + name + ": " +
                 why),
             false;
    return true;
  };
  for (const auto& [name, text] : request.fields) {
    const eng::FieldInfo* f = type->field(name);
    if (!f) return bad(typeName + " has no field " + quoted(name));
    std::string why;
    std::optional<eng::FieldValue> value = parseValue(*f, text, *root, why);
    if (!value) return bad(typeName + "." + name + ": " + why);
    // Stopping halfway leaves the file as it was, since only the instance has been touched.
    if (!set(name, *value)) return result;
  }
  if (op.target) {
    const eng::FieldInfo* f = type->field(op.target);
    const std::string now = fieldText(f->get(*component), *root, nullptr);
    // Only an empty field is pointed at the chosen node; a target from the file or the request is
    // kept.
    if (now == "null" || now == "[]") {
      eng::FieldValue self(static_cast<eng::Object*>(target));
      if (!set(op.target, f->isList ? eng::FieldValue(eng::FieldList{self}) : self)) return result;
    }
  }
  // Checked after the request's fields are set, so the model may come from the file or from the
  // request.
  if (op.needs) {
    const eng::FieldInfo* f = type->field(op.needs);
    if (fieldText(f->get(*component), *root, nullptr) == "null")
      return bad(std::string(op.name) + " needs its model: " + typeName + "." + op.needs +
                 " is not set (--set " + op.needs + "=RESOURCE)");
  }
  // The inspector switch is raised for the run and put back as it was.
  const eng::FieldInfo* flag = op.flag ? type->field(op.flag) : nullptr;
  // Read after the request's fields are set, so a value the request gives the flag is the one put
  // back.
  const eng::FieldValue flagWas = flag ? flag->get(*component) : eng::FieldValue{};
  if (flag && !set(op.flag, eng::FieldValue(true))) return result;

  std::map<std::string, std::string> fieldsBefore;
  auto fieldsNow = [&] {
    std::map<std::string, std::string> now;
    type->forEachField([&](const eng::FieldInfo& f) {
      std::string ignored;
      now[f.name] = fieldText(f.get(*component), *root, &ignored);
    });
    return now;
  };
  // Taken with the flag raised and the inputs in place, so that what differs afterwards is the
  // operation's own doing.
  fieldsBefore = fieldsNow();
  const bool devWas = eng::Log::devEnabled();
  eng::Log::setDevEnabled(true);
  // The sink holds a reference to the local `result`, so nothing may return until the previous
  // sink is back.
  eng::Log::Sink previous = eng::Log::setSink(
      [&result](eng::LogLevel, std::string_view line) { result.log.emplace_back(line); });
  operation->call(*component, {});
  // A failure here only marks `result`; the run goes on to restore the log and returns at the
  // status check below.
  if (flag) set(op.flag, flagWas);
  // What the operation leaves in its own fields (the pre-filled list) is its result.
  for (const auto& [name, value] : fieldsNow()) {
    const bool output = op.output && name == op.output;
    // The flag is left out because putting it back makes it differ from the values noted while it
    // was raised. The output field is told even when unchanged, so running the same operation
    // twice still shows its result.
    if (output || (fieldsBefore[name] != value && !(op.flag && name == op.flag)))
      result.results.push_back("(" + typeName + ")." + name + " = " + value);
  }
  // Waits until the component's fields have been read for the results. Without `keep`, only what
  // the operation did to the rest of the tree lasts.
  if (added && !request.keep) engine.destroy(component);
  engine.step(0);  // what the operation destroyed goes now; the holder keeps the rest asleep
  eng::Log::setSink(std::move(previous));
  eng::Log::setDevEnabled(devWas);
  if (result.status != 0) return result;

  // Compared after the step, so destroyed nodes and the component taken off again are no longer in
  // the tree.
  result.changes = differences(*root, before);
  // A dry run returns here with its changes, results and log filled in but `written` unset.
  if (result.changes.empty() || request.dryRun) return result;
  // The whole text is made before the file is touched, so a tree that cannot be written leaves the
  // file alone.
  const std::string text = prefabText(*root, &error);
  if (text.empty()) return bad("cannot be written back: " + error);
  if (!eng::writeWholeFile(request.file, text, &error)) {
    // Status 1 sets a failed write apart from the 2 given for a bad request or prefab.
    result.status = 1;
    result.error = error;
    return result;
  }
  result.written = true;
  return result;
}
