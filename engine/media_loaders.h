#pragma once
// Teaches Resources to read the media files under content/: sounds (".wav", as AudioClip) and
// pictures (".png", as Sprite, which is also a Texture). Called once at start-up with the engine's
// types; calling it again changes nothing.
void registerMediaLoaders();
