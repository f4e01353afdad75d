#pragma once
// What the replay tool shows of the menus: the panel in front, the coins (stored and on the
// counter), the level-complete screen, the settings and the icons that show them, the home icons,
// the rate-us count, the level grid's stars; the reward offers and the house ad; every button a
// `press NAME` line can reach; and every address the game opened and every share it made.

struct SessionRecords;

/// Adds the "menu", "offers", "houseAd", "buttons", "links" and "shares" sections to the state
/// dump; the last two read what the session recorded (`records`).
void registerMenuDump(const SessionRecords& records);
