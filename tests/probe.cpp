/*
 * Describes the probe component to the engine by name, field and operation, and holds the one log
 * that every probe's hooks append to. The fixture readies both for a test, and its helpers then
 * step the engine and count log entries.
 */
#include "tests/probe.h"

#include <algorithm>

#include "engine/engine_types.h"

const eng::TypeInfo& Probe::Type() {
  static const eng::TypeInfo type = eng::describe<Probe>("Probe")
                                        .field("label", &Probe::label)
                                        .field("counter", &Probe::counter)
                                        .field("target", &Probe::target)
                                        .field("peer", &Probe::peer)
                                        .field("targets", &Probe::targets)
                                        .field("offset", &Probe::offset)
                                        .op("Bump", &Probe::Bump)
                                        .op("Add", &Probe::Add);
  return type;
}

std::vector<std::string>& Probe::log() {
  static std::vector<std::string> entries;
  return entries;
}

EngineFixture::EngineFixture() {
  // The log is static and outlives a fixture, so without this count() would also find entries of
  // earlier tests.
  Probe::log().clear();
  registerEngineTypes();
  eng::TypeRegistry::add(Probe::Type());
}

void EngineFixture::frames(int n) {
  // A fixed step of a sixtieth of a second: 60 frames are about one second of engine time.
  for (int i = 0; i < n; ++i) engine.step(1 / 60.0f);
}

int EngineFixture::count(const std::string& entry) {
  return static_cast<int>(std::count(Probe::log().begin(), Probe::log().end(), entry));
}
