#pragma once
// Registers with Resources the loaders of every asset kind the engine reads from content/:
// (prefabs, .json, are built in) sounds (.wav), pictures (.png) and video clips (a folder of PNG
// frames with an fps.txt, addressed by the folder's resource path).
void registerEngineLoaders();
