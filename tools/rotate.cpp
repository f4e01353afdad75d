/*
 * Keeps its own running angle and writes it to the node on each update without reading the node
 * back after the start, so a turn made elsewhere is overwritten.
 */
#include "tools/rotate.h"

#include "engine/enabled_components.h"
#include "engine/node.h"
#include "engine/time.h"

namespace {
constexpr float kDegreesPerSecond = 100;
}

const eng::TypeInfo& Rotate::Type() {
  static const eng::TypeInfo type = eng::describe<Rotate>("Rotate").field("angle", &Rotate::angle);
  return type;
}

void Rotate::start() { angle = node().eulerAngles(); }

void Rotate::update() {
  angle.y += kDegreesPerSecond * eng::Time::deltaTime();
  node().setEulerAngles(angle);
}

void Rotate::onEnable() { eng::EnabledComponents<Rotate>::add(this); }
void Rotate::onDisable() { eng::EnabledComponents<Rotate>::remove(this); }
