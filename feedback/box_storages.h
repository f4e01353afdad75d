#pragma once
// The storages that slide out of the closet like drawers: drawer boxes, egg trays and ice-cream
// boxes. Focused, one slides towards the camera (its local z mirrored about -0.75: z0 goes to
// -1.5 - z0 and back), tilts its front down by 50 degrees and grows to full size; put back, it
// slides in, tilts back and shrinks to `scaleInCloset`. The grid root shows only while it is out.
//
// Out:  scale (1, 1, 1), rotation x -50, local z -1.5 - z0, grid root active.
// In:   scale `scaleInCloset`, rotation x 0, local z z0, grid root inactive.
// Nothing records which: the level controller calls move-out and move-in strictly in turn.
// Moving in before the slide-out has ended mirrors the position it had reached.
//
// When created, each loads the unit cell model "unitColliderBox" over the one in content; egg
// trays and ice-cream boxes space their cells 2 apart. A locked one collects its chain
// animators; otherwise a frozen one finds its splinters on child 0 of the ice's parent node.

#include "closet/storage.h"
#include "engine/math.h"

namespace eng {
class Node;
}

class SlidingStorage : public Storage {
 public:
  void moveOutAnimation() override;
  void moveInAnimation() override;

  /// The slide-out tweens of `box` (local space): z to -1.5 - z over 0.7 s; rotation x to -50
  /// over 0.5 s after 0.5 s; scale to `scaleOutSide` over 0.5 s. Plays boxSlideOut first.
  void MoveOutBox(eng::Node& box, eng::Vec3 scaleOutSide);
  /// The slide-in tweens of `box`: z to -1.5 - z over 0.7 s after 0.5 s; rotation x to 0 over
  /// 0.5 s; scale to `scaleInCloset` over 0.5 s. The slide clip plays after 0.6 s when the
  /// sound setting is on.
  void MoveInBox(eng::Node& box, eng::Vec3 scaleInCloset);

 protected:
  void awake() override;

  /// The spacing the kind sets at creation; 0 keeps the one in content.
  float cellSpacing_ = 0;
};

class BoxStorage : public eng::ComponentOf<BoxStorage, SlidingStorage> {
 public:
  static const eng::TypeInfo& Type();
};

class EggStorage : public eng::ComponentOf<EggStorage, SlidingStorage> {
 public:
  static const eng::TypeInfo& Type();
  EggStorage() { cellSpacing_ = 2; }
};

class IceCreamStorage : public eng::ComponentOf<IceCreamStorage, SlidingStorage> {
 public:
  static const eng::TypeInfo& Type();
  IceCreamStorage() { cellSpacing_ = 2; }
};
