#pragma once
// The state dump's "screen" section: the screen's size and where the level's things lie on it
// (the closet, each storage's tap rectangle, the basket bar, its scroll position and baskets, the
// HUD's controls and every active button), so a layout check or a script reads where a finger
// finds them.

/// Adds the "screen" section to the current engine's state dump.
void registerScreenDump();
