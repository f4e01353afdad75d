#pragma once
// Registers the engine's own component types (cameras, colliders, ...) for content files.
void registerEngineTypes();
