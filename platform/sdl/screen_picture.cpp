/*
 * Reduces the picture's boxes and labels, in drawing order, to one number that stands for what is
 * drawn.
 */
#include "platform/sdl/screen_picture.h"

#include "engine/fingerprint.h"

namespace sdl {

std::uint64_t ScreenPicture::fingerprint() const {
  eng::Fingerprint h;
  // The count, then each item's kind, go in ahead of the fields, marking how the values after them
  // are to be read.
  h.add(items.size());
  for (const auto& item : items) {
    h.add(item.index());
    if (const auto* box = std::get_if<Box>(&item)) {
      h.add(box->rect.min);
      h.add(box->rect.size);
      h.add(box->color);
      h.add(box->radius);
    } else {
      const auto& label = std::get<Label>(item);
      h.add(label.text);
      h.add(label.rect.min);
      h.add(label.rect.size);
      h.add(label.size);
      h.add(label.color);
      h.add(label.alignment);
    }
  }
  return h.value();
}

}  // namespace sdl
