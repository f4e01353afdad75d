#pragma once
// The game's sound effects, each played from the sound manager's clip of the same name. Content
// (button bindings) names them by number, so the values are fixed.

enum class SoundType {
  click = 0,
  coins = 1,
  star = 2,
  doorsOpen = 3,
  doorsClose = 4,
  closetClick = 5,
  boxSlideOut = 6,
  hanger = 7,  ///< the one quiet effect, at a quarter of the others' volume
  itemPlacing = 8,
  basketSelection = 9,
  levelComplete = 10,
  smokeEffect = 11,
  breakIce = 12,
  refusal = 13,  ///< a move the game does not take: a soft, low thud
};
