#pragma once
// What kind of cheer the scene animations show when a storage has just been filled.

enum class TextType {
  Empty = 0,
  Appreciate = 1,
};
