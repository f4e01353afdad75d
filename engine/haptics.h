#pragma once
// What the game asks of the device's haptics: one short transient pulse at a time. The front end
// installs the implementation for the run (a game-controller rumble on the desktop, a recorder
// headless); with none installed a pulse is simply not felt. Main thread only.

namespace eng {

class Haptics {
 public:
  virtual ~Haptics() = default;

  /// One transient pulse. `intensity` and `sharpness` are in 0..1; with `allowFallback` a
  /// device without fine haptics gives a plain vibration instead of nothing.
  virtual void transient(float intensity, float sharpness, bool allowFallback) = 0;
};

/// The current engine's haptics (platform_services.h), or null.
Haptics* haptics();

}  // namespace eng
