#pragma once
// A stand: focused, it slides towards the camera (local z to -z), tilts back by 30 degrees and
// makes its chained parts shake; put back, it slides back, straightens and shakes again. The
// grid root shows only while it is out. A stand keeps the unit cell model it has in content.
//
// Out: rotation x -30, local z -z0, grid root active. In: rotation x 0, local z z0.
// The shake is the trigger "Shake" on every animator on the stand and below it.

#include "closet/storage.h"

namespace eng {
class Node;
}

class StandStorage : public eng::ComponentOf<StandStorage, Storage> {
 public:
  static const eng::TypeInfo& Type();

  void moveOutAnimation() override;
  void moveInAnimation() override;

  /// Local space: z to -z over 0.7 s; rotation x to -30 over 0.5 s after 0.5 s; the slide clip
  /// at once when the sound setting is on; the shake.
  void MoveOutStand(eng::Node& stand);
  /// Local space: z to -z over 0.7 s after 0.5 s; rotation x to 0 over 0.5 s; the slide clip
  /// after 0.6 s when the sound setting is on; the shake.
  void MoveInStand(eng::Node& stand);

 private:
  struct Slide {
    float slideDelay, tilt, tiltDelay, soundDelay;
  };
  void slide(eng::Node& stand, const Slide& how);
};
