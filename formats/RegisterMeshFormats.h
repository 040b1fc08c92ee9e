#pragma once
// Fills the process-wide reader registry with every built-in model format, once: later calls do
// nothing. Called at program start on the main thread, before the first load.
//
// Registration order: 3ds and prj (the 3DS reader), then smd. There is no native "vmsh" format.
void RegisterMeshFormats();
