/*
 * Keeps one process-wide Haptics pointer without owning it; installing returns the previous one.
 */
#include "engine/haptics.h"

#include <utility>

namespace eng {
namespace {
Haptics* g_haptics = nullptr;
}

Haptics* installHaptics(Haptics* haptics) { return std::exchange(g_haptics, haptics); }

Haptics* haptics() { return g_haptics; }

}  // namespace eng
