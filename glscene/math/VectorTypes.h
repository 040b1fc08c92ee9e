#pragma once
// The value types shared by every subsystem.
//
// Points are row vectors: a point p is transformed as p . M, the translation lives in the fourth
// row of a matrix, and a product A . B applies A first, then B. All components are 32-bit floats.
#include <cstddef>

struct TAffineVector {
  float x = 0, y = 0, z = 0;

  float& operator[](std::size_t i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](std::size_t i) const { return i == 0 ? x : (i == 1 ? y : z); }
  friend bool operator==(const TAffineVector&, const TAffineVector&) = default;
};

struct TVector {
  float x = 0, y = 0, z = 0, w = 0;

  float& operator[](std::size_t i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  float operator[](std::size_t i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  friend bool operator==(const TVector&, const TVector&) = default;
};

struct TTexPoint {
  float s = 0, t = 0;
  friend bool operator==(const TTexPoint&, const TTexPoint&) = default;
};

// Imaginary part first, as the model files and the frame lists store it.
struct TQuaternion {
  TAffineVector imagPart;
  float realPart = 1;
  friend bool operator==(const TQuaternion&, const TQuaternion&) = default;
};

// Row-major 4 x 4: m[row][column].
struct TMatrix {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  float* operator[](std::size_t row) { return m[row]; }
  const float* operator[](std::size_t row) const { return m[row]; }
  friend bool operator==(const TMatrix&, const TMatrix&) = default;
};

// Red, green, blue, alpha, nominally 0..1.
struct TColorVector {
  float red = 0, green = 0, blue = 0, alpha = 1;
  friend bool operator==(const TColorVector&, const TColorVector&) = default;
};
