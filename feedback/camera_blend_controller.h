#pragma once
// The one way the game changes views. `SwitchToCamera` makes a virtual camera node live (priority
// 2, the one it made live before drops to 0) and lets the CameraBlender on the main camera move
// there over the given time. Components that must wait for the camera to arrive (the level
// controller enables input only then) put a callback in the after-blend list just before the
// switch; once a blend has ended, every callback in the list runs once and the list is emptied.
//
// The after-blend list is static: shared by every controller, it outlives scenes and is empty at
// program start. An entry names an operation of a component; one whose component is gone is
// dropped when its turn comes, never run. Still, a component that registers callbacks removes
// them when it is destroyed, so that a stale entry does not hold a switch's wait open.
//
// Timing of one switch: the priorities change at once; at the end of that frame, if the list is
// not empty, a wait begins: 0.1 s of real time (so the blend has begun), then frame by frame
// while the blender is blending; then the callbacks run. A switch to the camera that is already
// live moves nothing, so its callbacks run after the 0.1 s. Two switches in quick succession
// start two waits; the first that sees the blend end runs and empties the list, the other
// finds it empty. A callback added after a switch's end-of-frame check is run only by a wait
// that is still going, otherwise by the wait of the next switch that finds the list non-empty.

#include <string>
#include <vector>

#include "engine/component.h"

namespace eng {
class CameraBlender;
}

/// An after-blend callback: the no-argument operation `operation`, as declared by the type of
/// `target`. Two callbacks are equal when both the target and the operation are the same.
struct CallAfterBlend {
  eng::Handle<eng::Component> target;
  std::string operation;
  bool operator==(const CallAfterBlend&) const = default;
};

class CameraBlendController : public eng::ComponentOf<CameraBlendController> {
 public:
  static const eng::TypeInfo& Type();

  /// The blender on the rendering camera (set in the scene): its default blend time is written
  /// on every switch, and whether it is blending is polled.
  eng::Handle<eng::CameraBlender> cameraBlender;
  /// The virtual camera node this controller made live last; may be preset in the scene.
  eng::Handle<eng::Node> activeCam;

  /// Makes the virtual camera on `vCam` live, blending over `blendTime` seconds; returns at once.
  void SwitchToCamera(eng::Node* vCam, float blendTime);

  /// The after-blend list, in the order the callbacks were added.
  static const std::vector<CallAfterBlend>& callAfterBlend();
  /// Appends; a callback added twice runs twice.
  static void AddCallAfterBlend(CallAfterBlend callback);
  /// Takes out the last entry equal to `callback`; nothing when there is none.
  static void RemoveCallAfterBlend(const CallAfterBlend& callback);

 private:
  eng::Sequence Switch(eng::Handle<eng::Node> vCam, float blendTime);
  eng::Sequence WaitForBlend();
  static void setPriority(eng::Node& vCam, int priority);
};
