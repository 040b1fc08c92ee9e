#pragma once
// Forms are designed in pixels of a display of 96 dots per inch, as the forms library's were. A
// form that follows the display's density grows its designed pixels by dpi / 96, so that it is as
// large to the eye on a denser display.
#include "platform/app/Control.h"

inline constexpr int kDesignDpi = 96;

// A designed length at dpi, rounded half away from zero (font heights are negative).
int ScaledLength(int designed, int dpi);
// A designed rectangle at dpi. Its edges are scaled rather than its size, so that controls that
// touched still touch and one that filled its parent still fills it.
TBounds ScaledBounds(const TBounds& designed, int dpi);
