/*
 * Simulates bursts of particles in world space. play() restarts the cycle and emits at once,
 * adding to particles still out. Each update ages and moves them, removes the expired, and only
 * then advances the cycle, so a looping burst starts at age 0 and is not moved until the next
 * update.
 */
#include "engine/media/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/enabled_components.h"
#include "engine/node.h"
#include "engine/time.h"

namespace eng {

const TypeInfo& ParticleSystem::Type() {
  static const TypeInfo type =
      describe<ParticleSystem>("ParticleSystem")
          .field("duration", &ParticleSystem::duration)
          .field("looping", &ParticleSystem::looping)
          .field("playOnAwake", &ParticleSystem::playOnAwake)
          .field("count", &ParticleSystem::count, FieldBounds{0, kMaxCount})
          .field("lifetime", &ParticleSystem::lifetime)
          .field("speed", &ParticleSystem::speed)
          .field("size", &ParticleSystem::size)
          .field("color", &ParticleSystem::color)
          .op("Play", &ParticleSystem::play)
          .op("Stop", &ParticleSystem::stop);
  return type;
}

void ParticleSystem::awake() {
  if (playOnAwake) play();
}

void ParticleSystem::play() {
  playing_ = true;
  cycleTime_ = 0;
  emitBurst();
}

void ParticleSystem::stop() { playing_ = false; }

void ParticleSystem::clear() { particles_.clear(); }

void ParticleSystem::emitBurst() {
  // Directions on a golden-angle spiral over the sphere: even, and the same every run.
  const int n = std::max(0, count);
  const Vec3 origin = node().position();
  for (int i = 0; i < n; ++i) {
    // Heights are the middles of n equal slices, for n = 10 from 0.9 down to -0.9; r completes a
    // unit vector, so every particle flies at `speed`.
    const float y = 1 - 2 * (i + 0.5f) / static_cast<float>(n);
    const float r = std::sqrt(std::max(0.0f, 1 - y * y));
    const float a = static_cast<float>(i) * std::numbers::pi_v<float> * (3 - std::sqrt(5.0f));
    particles_.push_back({origin, Vec3(r * std::cos(a), y, r * std::sin(a)) * speed, 0});
  }
}

void ParticleSystem::update() {
  const float dt = Time::deltaTime();
  for (Particle& p : particles_) {
    p.age += dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime - 1e-5f; });
  // Particles already out keep moving and ageing after stop(), as this return comes after them.
  if (!playing_) return;
  cycleTime_ += dt;
  if (cycleTime_ < duration - 1e-5f) return;
  if (looping) {
    // Time past the end is dropped, so a long frame gives one burst, not several.
    cycleTime_ = 0;
    emitBurst();
  } else {
    playing_ = false;
  }
}

void ParticleSystem::onEnable() { EnabledComponents<ParticleSystem>::add(this); }
void ParticleSystem::onDisable() { EnabledComponents<ParticleSystem>::remove(this); }

}  // namespace eng
