#pragma once
// An RGBA colour owned by a scene object, with an optional change callback so that the owner can
// recompute what depends on it (the sky's cached colours, for one).
#include <functional>

#include "glscene/math/VectorTypes.h"

class TGLColor {
 public:
  TGLColor() = default;
  explicit TGLColor(const TColorVector& initial) : color_(initial) {}

  const TColorVector& Color() const { return color_; }
  // Runs the change callback on every assignment, equal value or not.
  void SetColor(const TColorVector& color);
  void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }
  const float* AsArray() const { return &color_.red; }

 private:
  TColorVector color_;
  std::function<void()> onChange_;
};
