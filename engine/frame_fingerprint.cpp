/*
 * Lays out the UI, then folds the screen values and each active component's drawing inputs into
 * one running hash. Every kind of component starts with its own tag character and ends with its
 * address, so values cannot pass for those of another kind or another component. Meshes, textures,
 * sprites and nodes enter as addresses, not contents, so results are comparable only within one
 * run of the program.
 */
#include "engine/frame_fingerprint.h"

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/fingerprint.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/particle_system.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

namespace eng {
namespace {

// Field by field, because Fingerprint hashes raw bytes and must not be given padding.
void add(Fingerprint& f, const Rect& r) {
  f.add(r.min);
  f.add(r.size);
}

void addMaterials(Fingerprint& f, const std::vector<Material>& materials) {
  // The count goes first, so that a shorter list followed by other values does not read like a
  // longer list.
  f.add(materials.size());
  for (const Material& m : materials) {
    f.add(m.color);
    f.add(m.transparent);
    f.add(m.texture.get());
  }
}

/// What `c` adds to the picture, if it draws anything or decides how something is drawn.
void addComponent(Fingerprint& f, Component& c) {
  // The first cast that succeeds decides what is hashed, so a class derived from one of these
  // types takes its base's branch unless it is tested earlier.
  const Node& node = c.node();
  if (auto* renderer = dynamic_cast<const MeshRenderer*>(&c)) {
    const auto* filter = node.getComponent<MeshFilter>();
    f.add('m');
    f.add(node.localToWorld());
    // No filter and a filter without a mesh both feed null, since neither gives the renderer a
    // mesh.
    f.add(filter ? filter->mesh.get() : nullptr);
    addMaterials(f, renderer->materials);
  } else if (auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(&c)) {
    f.add('s');
    f.add(node.localToWorld());
    f.add(skinned->mesh.get());
    addMaterials(f, skinned->materials);
    // Without a mesh the loop ends at once, before the blend-shape count is read.
    for (int i = 0; skinned->mesh && i < skinned->mesh->blendShapeCount(); ++i)
      f.add(skinned->blendShapeWeight(i));
  } else if (auto* particles = dynamic_cast<const ParticleSystem*>(&c)) {
    f.add('p');
    f.add(particles->size);
    f.add(particles->color);
    f.add(particles->particles().size());
    for (const Particle& p : particles->particles()) f.add(p.position);
  } else if (auto* camera = dynamic_cast<const Camera*>(&c)) {
    f.add('c');
    f.add(node.tag);
    f.add(node.localToWorld());
    f.add(camera->fieldOfView);
    f.add(camera->focalPixels());
    f.add(camera->principalPoint());
    f.add(camera->nearClip);
    f.add(camera->farClip);
    f.add(camera->background);
  } else if (auto* canvas = dynamic_cast<const Canvas*>(&c)) {
    f.add('C');
    f.add(canvas->isRootCanvas());
    f.add(canvas->camera());
    f.add(canvas->planeDistance);
    f.add(canvas->sortOrder);
  } else if (auto* element = dynamic_cast<const RectTransform*>(&c)) {
    // Its place in the hierarchy, which orders the drawing, and where its rectangle lies.
    f.add('r');
    f.add(node.parent());
    // Two siblings that trade places, index 0 with 1, change the result even if their rectangles
    // are equal.
    f.add(node.siblingIndex());
    f.add(node.localToWorld());
    add(f, element->rect());
  } else if (auto* image = dynamic_cast<const Image*>(&c)) {
    f.add('i');
    f.add(image->color);
    f.add(image->sprite.get());
    // The sprite's address stays the same when its picture is replaced in place; the revision
    // makes that count. No sprite gives 0.
    f.add(image->sprite ? image->sprite->revision : 0);  // a video's next frame
    f.add(image->imageType);
    f.add(image->fillMethod);
    f.add(image->fillAmount());
  } else if (auto* text = dynamic_cast<const Text*>(&c)) {
    f.add('t');
    f.add(text->color);
    f.add(text->text);
    f.add(text->fontSize);
    f.add(text->alignment);
  } else if (auto* scroll = dynamic_cast<const ScrollRect*>(&c)) {
    f.add('v');  // its viewport cuts what lies outside it
    f.add(scroll->viewportRect());
  } else if (auto* button = dynamic_cast<const Button*>(&c)) {
    f.add('b');
    f.add(button->tint());  // dimmed while it takes no presses
  } else if (auto* group = dynamic_cast<const CanvasGroup*>(&c)) {
    f.add('g');
    f.add(group->alpha);
  } else {
    // Leaves before the address is added, so a component that draws nothing does not affect the
    // hash at all.
    return;
  }
  f.add(&c);  // which one: the same values moving from one component to another is a change
}

}  // namespace

std::uint64_t frameFingerprint(Engine& engine) {
  Canvas::layoutAll();
  Fingerprint f;
  f.add(engine.screenSize());
  f.add(engine.safeRect().min);
  f.add(engine.safeRect().size);
  // The hash depends on order, so the components' order in the scene counts too. Empty slots and
  // inactive components add nothing; switching one off removes its values and so changes the
  // result.
  for (Component* c : engine.scene().components())
    if (c && c->isActiveAndEnabled()) addComponent(f, *c);
  return f.value();
}

}  // namespace eng
