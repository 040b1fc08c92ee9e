/*
 * Stores the colour, then calls the callback when one is set.
 */
#include "glscene/GLColor.h"

void TGLColor::SetColor(const TColorVector& color) {
  color_ = color;
  if (onChange_) onChange_();
}
