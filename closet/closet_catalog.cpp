/*
 * Maps closet numbers to model paths and replaces a stored number the content lacks by probing for
 * model files, downwards first and then upwards.
 */
#include "closet/closet_catalog.h"

#include "engine/prefab.h"
#include "engine/resources.h"
#include "values/global_values.h"

std::string closetModelPath(int closet) { return "_Fridges/" + std::to_string(closet); }

bool closetInContent(int closet) {
  if (closet == 0) return true;
  // The range test comes first, so a number outside it causes no file lookup.
  return closet > 0 && closet <= GlobalValues::totalClosets &&
         eng::Resources::exists(eng::Prefab::kAssetKind, closetModelPath(closet));
}

int closetToPlay(int stored) {
  if (closetInContent(stored)) return stored;
  // With totalClosets 10 and only models 1 to 6 present, a stored 9 searches down from 9 and gives
  // 6, while 12 starts at 1 and gives 1.
  const int from = stored >= 1 && stored <= GlobalValues::totalClosets ? stored : 1;
  for (int n = from; n >= 1; --n)
    if (closetInContent(n)) return n;
  for (int n = from + 1; n <= GlobalValues::totalClosets; ++n)
    if (closetInContent(n)) return n;
  return 0;
}
