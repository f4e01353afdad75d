#include "platform/headless/ad_inventory.h"

namespace headless {
namespace {

/// SplitMix64's finaliser: a well-mixed 64-bit value from any input.
std::uint64_t mix(std::uint64_t z) {
  z += 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

std::string_view AdInventory::slotName(Slot slot) {
  switch (slot) {
    case Slot::Idle:
      return "idle";
    case Slot::Loading:
      return "loading";
    case Slot::Ready:
      return "ready";
    case Slot::NoFill:
      return "no fill";
  }
  return "?";
}

bool AdInventory::fills(const AdPolicy& policy, AdFormat format, int attempt) {
  if (!policy.serves(format)) return false;
  const std::uint64_t draw = mix(mix(mix(policy.seed) ^ static_cast<std::uint64_t>(format)) ^
                                 static_cast<std::uint64_t>(attempt));
  // The top 53 bits as a chance in [0, 1): fill 1 always finds an ad, fill 0 never.
  return static_cast<double>(draw >> 11) * 0x1.0p-53 < policy.fill;
}

void AdInventory::load(State& state, double now) {
  state.slot = Slot::Loading;
  state.due = now + policy_.loadSeconds;
}

void AdInventory::start(double now) {
  if (!policy_.mayShowAds) return;
  for (State& s : states_)
    if (s.slot == Slot::Idle) load(s, now);
  update(now);
}

void AdInventory::update(double now) {
  for (AdFormat f : kAdFormats) {
    State& s = at(f);
    // Each step is timed from when the one before ended, not from the frame that noticed it.
    while ((s.slot == Slot::Loading || s.slot == Slot::NoFill) && s.due <= now) {
      if (s.slot == Slot::NoFill) {
        load(s, s.due);
      } else {
        s.slot = fills(policy_, f, s.loads++) ? Slot::Ready : Slot::NoFill;
        s.due += kRetrySeconds;
      }
    }
  }
}

void AdInventory::use(AdFormat format, double now) {
  State& s = at(format);
  if (s.slot != Slot::Ready) return;
  load(s, now);
  update(now);
}

}  // namespace headless
