#pragma once
// The sounds storages make, as hooks that the game points at its sound manager once at start-up.
// Storages are made from closet content, so nothing can hand them a sound manager; they all
// play through this one set of hooks instead. An empty hook is silent (tests, tools).
//
// The sound setting: `boxSlideOut` and `breakIce` stand for the sound manager's PlaySound, which
// checks the setting itself; `slideClipOnce` is only called when the setting is on.

#include <functional>

namespace eng {
class Node;
}

struct StorageSounds {
  /// PlaySound(boxSlideOut): a box-type storage slides out.
  std::function<void()> boxSlideOut;
  /// PlaySound(breakIce): a tap on a frozen storage.
  std::function<void()> breakIce;
  /// The tween service plays the sound manager's boxSlideOut clip once on `node` after
  /// `delaySeconds` (a box sliding back in, a stand sliding either way).
  std::function<void(eng::Node& node, float delaySeconds)> slideClipOnce;
};

/// The hooks every storage plays through; empty until the game sets them.
StorageSounds& storageSounds();
