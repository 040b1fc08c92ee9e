#pragma once
// Drawing over a finished frame: draw runs with window pixels as coordinates (origin at the
// bottom-left corner, width x height), with depth test, lighting, texturing and blending off.
// Every state the scene's state cache knows of is pushed before and restored after, so the cache
// still tells the truth afterwards. Needs the frame's GL context current.
#include <functional>

void DrawOverlay(int width, int height, const std::function<void()>& draw);
