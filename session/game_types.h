#pragma once
// Registers every component type of the game, so that content files can name them.
void registerGameTypes();
