#pragma once
// A picture a UI image shows, loaded by Resources from a PNG under content/. A sprite is a
// texture (the one picture loader makes sprites, so a PNG serves a mesh and a UI image alike);
// the UI only holds and compares sprites, the renderer draws their pixels.

#include "engine/media/texture.h"

namespace eng {

class Sprite : public Texture {};

}  // namespace eng
