#pragma once
// The loaded ads of a simulated ad network. Once started, every format loads (for the policy's
// load time) and then holds an ad or not, by the policy's fill; a load that found none is tried
// again kRetrySeconds later, and an ad that is used (shown) is replaced by a new load at once.
// Whether the k-th load of a format finds an ad depends only on the seed, the format and k, so
// a policy gives the same ads in every run, whatever the frame times.

#include <array>

#include "platform/headless/ad_policy.h"

namespace headless {

class AdInventory {
 public:
  static constexpr double kRetrySeconds = 2;

  enum class Slot { Idle, Loading, Ready, NoFill };
  /// "idle" (not started), "loading", "ready", "no fill" (waiting to try again).
  static std::string_view slotName(Slot slot);

  explicit AdInventory(const AdPolicy& policy) : policy_(policy) {}

  /// Every format starts loading at `now` (seconds); nothing loads while ads may not be shown.
  void start(double now);
  /// Ends the loads and waits that are over at `now`.
  void update(double now);
  bool ready(AdFormat format) const { return at(format).slot == Slot::Ready; }
  /// The ready ad of `format` is shown: its replacement starts loading at `now`.
  void use(AdFormat format, double now);

  Slot slot(AdFormat format) const { return at(format).slot; }
  /// Loads of `format` that have ended, with an ad or without.
  int loads(AdFormat format) const { return at(format).loads; }

  /// Whether load number `attempt` (from 0) of `format` finds an ad under `policy`.
  static bool fills(const AdPolicy& policy, AdFormat format, int attempt);

 private:
  struct State {
    Slot slot = Slot::Idle;
    double due = 0;  ///< when the load or the wait ends
    int loads = 0;
  };
  State& at(AdFormat format) { return states_[static_cast<int>(format)]; }
  const State& at(AdFormat format) const { return states_[static_cast<int>(format)]; }
  void load(State& state, double now);

  AdPolicy policy_;
  std::array<State, kAdFormatCount> states_{};
};

}  // namespace headless
