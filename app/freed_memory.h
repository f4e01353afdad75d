#pragma once
// The C library keeps memory the game has freed for its later allocations, so what a scene
// switch frees (the scene before, the files read for the new one, the shader compiler's
// built-ins) stays resident. Handing it back when a scene has come up keeps the game's
// resident memory to what it uses.

/// Returns the heap's free pages to the system; nothing where the C library cannot.
void returnFreedMemory();

/// Has the C library share its heaps among the threads rather than give most threads one of
/// their own (up to eight a core), each keeping its own free memory and partly used pages.
/// Called before the game's threads start; nothing where the C library cannot.
void shareHeapsAmongThreads();
