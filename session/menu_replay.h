#pragma once
// What the replay tool shows of the menu canvas: the panel in front, the coins (stored and on the
// counter), the level-complete screen, and every button a `press NAME` line can reach.

/// Adds the "menu" and "buttons" sections to the state dump.
void registerMenuDump();
