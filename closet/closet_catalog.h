#pragma once
// Which closets the content holds. Closet 0 is the tutorial's, built into its scene; closets 1
// to GlobalValues::totalClosets are the models "_Fridges/" + N, and content in the making may
// hold fewer of them. A stored closet number is checked against this before the game plays it,
// so that a number the content lacks cannot stop every later launch on a missing resource.

#include <string>

/// The resource path of closet `closet`'s model ("_Fridges/3").
std::string closetModelPath(int closet);

/// Whether the content has closet `closet`: 0, or a number up to totalClosets whose model file
/// is there. Nothing is loaded.
bool closetInContent(int closet);

/// The closet to play for the stored number `stored`: itself when the content has it; else the
/// highest closet below it that the content has (a number outside 0 to totalClosets counts as
/// closet 1, where the setter of CurrentCloset wraps one past the last); else the lowest above;
/// else the tutorial's 0.
int closetToPlay(int stored);
