#pragma once
// The share of the level's items in storages as the level's design events report it: a whole
// number on a scale (0 to 10 when the level ends or is skipped, 0 to 100 when the app loses
// focus), truncated toward zero.

/// `placed` of `total` items on the scale 0..`scale`; 0 while there are no items. Worked in
/// whole numbers: in floating point 7 of 10 is 0.7f * 10 = 6.99..., which truncates to 6.
inline int accuracyOnScale(int placed, int total, int scale) {
  return total > 0 ? placed * scale / total : 0;
}
