#pragma once
// A fingerprint of everything a frame is drawn from: the screen size; every active camera (its
// transform, lens, background and tag); every active mesh renderer (its node's transform, mesh,
// materials and blend-shape weights); every live particle; every active canvas, UI element
// (placement, rectangle and order among its siblings), image, text and canvas group. Two equal
// fingerprints mean the same picture, so a window that already shows the frame of a fingerprint
// need not draw it again: a timer that changes nothing on screen (the level's ad timer) costs
// no frame.
//
// It reads what the renderers read, whoever changed it and however (a setter, a field written
// in place, a tween, an animator): nothing visible can change without the fingerprint changing.
// The other way round is allowed: a value written again unchanged leaves it as it was, and a
// change the renderer would not show (an element with nothing to draw moving) only costs an
// unneeded frame.

#include <cstdint>

namespace eng {

class Engine;

/// Lays the UI out first (Canvas::layoutAll), as drawing does.
std::uint64_t frameFingerprint(Engine& engine);

}  // namespace eng
