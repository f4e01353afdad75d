#pragma once
// A simple particle effect (smoke puffs, ice splinters). Each play() starts a cycle of
// `duration` seconds of game time that begins with a burst of `count` particles flying out
// from the node in evenly spread directions at `speed`, each living `lifetime` seconds;
// `looping` starts a new cycle, and a new burst, every `duration` for as long as it plays.
// The engine only simulates the particles (where they are, how old); the renderer draws them.
//
// isPlaying() is true from play() until its cycle is over (never, while looping) or stop().
// stop() ends the emission; particles already out live on (isAlive()) unless clear() is called.

#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace eng {

struct Particle {
  Vec3 position{0};  ///< world
  Vec3 velocity{0};  ///< world units per second
  float age = 0;     ///< seconds
};

class ParticleSystem final : public ComponentOf<ParticleSystem> {
 public:
  static const TypeInfo& Type();

  float duration = 1;  ///< seconds of one cycle
  bool looping = false;
  bool playOnAwake = true;
  /// Content may ask for at most this many particles a cycle.
  static constexpr int kMaxCount = 1000;

  int count = 10;      ///< particles per cycle, emitted at its start
  float lifetime = 1;  ///< seconds
  float speed = 1;     ///< world units per second
  float size = 0.1f;
  Color color{1, 1, 1, 1};

  /// Starts a new cycle (with its burst), also when one is already running.
  void play();
  void stop();
  void clear();
  bool isPlaying() const { return playing_; }
  /// Playing, or particles still out.
  bool isAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

 protected:
  void onEnable() override;
  void onDisable() override;
  void awake() override;
  void update() override;

 private:
  void emitBurst();

  std::vector<Particle> particles_;
  float cycleTime_ = 0;
  bool playing_ = false;
};

}  // namespace eng
