/*
 * Builds one JSON object from the engine's frame count, scene index and stored preferences, then
 * lets each added section write its own value. The section list lives in the engine's registry:
 * adding uses the engine current at that moment, while writing uses the engine passed in.
 */
#include "session/state_dump.h"

#include <vector>

#include "engine/engine.h"
#include "engine/json_writer.h"
#include "engine/prefs.h"
#include "values/pref_keys.h"
#include "values/stored_time.h"

namespace replay {
namespace {

/// The sections of one engine's dump: they read the session that added them, so they go with it.
struct DumpSections {
  std::vector<std::pair<std::string, StateDump::Section>> list;
};

std::vector<std::pair<std::string, StateDump::Section>>& sections(eng::Engine& engine) {
  return engine.registry().get<DumpSections>().list;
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
  auto& list = sections(eng::Engine::current());
  // Replacing in place keeps the key's position, so the order of the output does not change.
  for (auto& [k, s] : list)
    if (k == key) {
      s = std::move(section);
      return;
    }
  list.emplace_back(std::move(key), std::move(section));
}

std::string StateDump::write(eng::Engine& engine) {
  eng::JsonWriter w;
  w.beginObject();
  w.key("frame").value(engine.time().frameCount);
  w.key("scene").value(engine.scene().index());
  w.key("prefs");
  writePrefs(w);
  for (auto& [key, section] : sections(engine)) {
    // The key is already written here, so a section must write exactly one value.
    w.key(key);
    section(w);
  }
  w.endObject();
  return w.str() + "\n";
}

}  // namespace replay
