#pragma once
// Removes the temporary node of a layered sound effect (SoundManager): from its start on, the
// first fixed step that finds the node's audio source silent (or gone) destroys the node.

#include "engine/component.h"

namespace eng {
class AudioSource;
}

class DestroyAudioSource : public eng::ComponentOf<DestroyAudioSource> {
 public:
  static const eng::TypeInfo& Type();

  /// The source on this node, taken when the component starts.
  eng::Handle<eng::AudioSource> audioSource;

 protected:
  void start() override;
  void fixedUpdate() override;

 private:
  /// Fixed steps may come before the start of a node made this frame; those do not count.
  bool watching_ = false;
};
