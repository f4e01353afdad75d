// The tween service's one-shot sounds: a delayed call that plays a clip on the node's source.

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/node.h"
#include "engine/tweener.h"

namespace eng {

TweenHandle Tweener::playClipOnce(Node& node, AssetRef<AudioClip> clip, float seconds) {
  Handle<Node> target(&node);
  return delayedCall(node, seconds, [target, clip = std::move(clip)] {
    Node* n = target.get();
    if (!n || !clip) return;
    auto* source = n->getComponent<AudioSource>();
    if (!source) {
      source = n->addComponent<AudioSource>();
      source->playOnAwake = false;
    }
    source->playOneShot(clip);
  });
}

}  // namespace eng
