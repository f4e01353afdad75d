#include "session/state_dump.h"

#include <vector>

#include "engine/engine.h"
#include "engine/json_writer.h"
#include "engine/prefs.h"
#include "values/pref_keys.h"
#include "values/stored_time.h"

namespace replay {
namespace {

std::vector<std::pair<std::string, StateDump::Section>>& sections() {
  static std::vector<std::pair<std::string, StateDump::Section>> s;
  return s;
}

void writePrefs(eng::JsonWriter& w) {
  w.beginObject();
  for (const PrefKey& k : PrefKeys::all()) {
    w.key(k.name);
    if (k.kind == PrefKey::Kind::DateTime) {
      w.value(formatStoredTime(readStoredTime(k.name)));
    } else {
      w.value(eng::Prefs::GetInt(k.name, k.intDefault));
    }
  }
  w.endObject();
}

}  // namespace

void StateDump::addSection(std::string key, Section section) {
  for (auto& [k, s] : sections())
    if (k == key) {
      s = std::move(section);
      return;
    }
  sections().emplace_back(std::move(key), std::move(section));
}

std::string StateDump::write(eng::Engine& engine) {
  eng::JsonWriter w;
  w.beginObject();
  w.key("frame").value(engine.time().frameCount);
  w.key("scene").value(engine.scene().index());
  w.key("prefs");
  writePrefs(w);
  for (auto& [key, section] : sections()) {
    w.key(key);
    section(w);
  }
  w.endObject();
  return w.str() + "\n";
}

}  // namespace replay
