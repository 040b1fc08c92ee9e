/*
 * Implements vector and matrix arithmetic for row vectors. Matrices built here put translation in
 * row 3, and products compose left to right. Points and directions are transformed by promoting
 * them to four components with w = 1 or w = 0. Inversion uses cofactors, with the determinant
 * expanded along row 0, and falls back to the identity for near-singular input. Quaternions and
 * axis rotations become matrices that feed the same transform routines.
 */
#include "glscene/math/VectorGeometry.h"

#include <algorithm>
#include <cmath>

TAffineVector operator+(const TAffineVector& a, const TAffineVector& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
TAffineVector operator-(const TAffineVector& a, const TAffineVector& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
TAffineVector operator-(const TAffineVector& a) { return {-a.x, -a.y, -a.z}; }
TAffineVector operator*(const TAffineVector& v, float factor) { return {v.x * factor, v.y * factor, v.z * factor}; }

float VectorDotProduct(const TAffineVector& a, const TAffineVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

TAffineVector VectorCrossProduct(const TAffineVector& a, const TAffineVector& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float VectorLength(const TAffineVector& v) { return std::sqrt(VectorDotProduct(v, v)); }

TAffineVector VectorNormalize(const TAffineVector& v) {
  const float length = VectorLength(v);
  return length > 0 ? v * (1.0f / length) : v;
}

float VectorAngleBetween(const TAffineVector& a, const TAffineVector& b) {
  // Rounding can push the dot of two unit vectors slightly past 1, where acos gives NaN; clamping
  // turns 1.0000001 into 1 and the angle into 0.
  return std::acos(std::clamp(VectorDotProduct(a, b), -1.0f, 1.0f));
}

TAffineVector VectorRotateAroundAxis(const TAffineVector& v, const TAffineVector& axis, float angle) {
  return VectorTransformDirection(v, CreateRotationMatrix(axis, angle));
}

TMatrix IdentityMatrix() { return TMatrix{}; }

TMatrix CreateRotationMatrixX(float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  // In row-vector form, (0, 1, 0) times this gives (0, c, s), so a quarter turn takes y to z; the
  // Y and Z versions likewise take z to x and x to y.
  return {{{1, 0, 0, 0}, {0, c, s, 0}, {0, -s, c, 0}, {0, 0, 0, 1}}};
}

TMatrix CreateRotationMatrixY(float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {{{c, 0, -s, 0}, {0, 1, 0, 0}, {s, 0, c, 0}, {0, 0, 0, 1}}};
}

TMatrix CreateRotationMatrixZ(float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {{{c, s, 0, 0}, {-s, c, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
}

// Rodrigues' formula, transposed for row vectors so that p . M turns p right-handedly about axis.
TMatrix CreateRotationMatrix(const TAffineVector& axis, float angle) {
  // The axis is normalised here, so any nonzero length works. A zero axis stays zero and leaves
  // only c on the diagonal.
  const TAffineVector a = VectorNormalize(axis);
  const float c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  TMatrix r;
  r[0][0] = t * a.x * a.x + c;       r[0][1] = t * a.x * a.y + s * a.z; r[0][2] = t * a.x * a.z - s * a.y;
  r[1][0] = t * a.x * a.y - s * a.z; r[1][1] = t * a.y * a.y + c;       r[1][2] = t * a.y * a.z + s * a.x;
  r[2][0] = t * a.x * a.z + s * a.y; r[2][1] = t * a.y * a.z - s * a.x; r[2][2] = t * a.z * a.z + c;
  return r;
}

TMatrix CreateScaleMatrix(const TAffineVector& scale) {
  return {{{scale.x, 0, 0, 0}, {0, scale.y, 0, 0}, {0, 0, scale.z, 0}, {0, 0, 0, 1}}};
}

TMatrix CreateTranslationMatrix(const TAffineVector& offset) {
  // The offset sits in row 3, so a point with w = 1 picks it up and a direction with w = 0 does
  // not.
  return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {offset.x, offset.y, offset.z, 1}}};
}

TMatrix MatrixMultiply(const TMatrix& a, const TMatrix& b) {
  TMatrix r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      r[row][col] = a[row][0] * b[0][col] + a[row][1] * b[1][col] + a[row][2] * b[2][col] + a[row][3] * b[3][col];
  return r;
}

namespace {

float Determinant3(float a1, float a2, float a3, float b1, float b2, float b3, float c1, float c2, float c3) {
  return a1 * (b2 * c3 - b3 * c2) - b1 * (a2 * c3 - a3 * c2) + c1 * (a2 * b3 - a3 * b2);
}

// Determinant of m with the given row and column struck out.
float Minor(const TMatrix& m, int row, int col) {
  float rest[9];
  int k = 0;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (r != row && c != col) rest[k++] = m[r][c];
  // rest is row-major, and Determinant3 takes its arguments column by column, so rest[0], rest[3]
  // and rest[6] form its first column.
  return Determinant3(rest[0], rest[3], rest[6], rest[1], rest[4], rest[7], rest[2], rest[5], rest[8]);
}

float Cofactor(const TMatrix& m, int row, int col) {
  const float minor = Minor(m, row, col);
  return ((row + col) % 2 == 0) ? minor : -minor;
}

}  // namespace

float MatrixDeterminant(const TMatrix& m) {
  float det = 0;
  for (int col = 0; col < 4; ++col) det += m[0][col] * Cofactor(m, 0, col);
  return det;
}

TMatrix MatrixInvert(const TMatrix& m) {
  const float det = MatrixDeterminant(m);
  // An exactly singular matrix, such as a scale of 0 on one axis, has determinant 0 and takes this
  // path.
  if (std::fabs(det) < 1e-40f) return IdentityMatrix();
  TMatrix inverse;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) inverse[row][col] = Cofactor(m, col, row) / det;
  return inverse;
}

TMatrix QuaternionToMatrix(const TQuaternion& q) {
  const float length = std::sqrt(VectorDotProduct(q.imagPart, q.imagPart) + q.realPart * q.realPart);
  // A zero quaternion gets scale 0, so every component becomes 0 and the formulas below give the
  // identity.
  const float scale = length > 0 ? 1 / length : 0;
  const float x = q.imagPart.x * scale, y = q.imagPart.y * scale, z = q.imagPart.z * scale, w = q.realPart * scale;
  TMatrix r;
  // A quarter turn about z (x = y = 0, z = w = 0.7071) gives row 0 = (0, 1, 0), the same as
  // CreateRotationMatrixZ; row and column 3 keep the default identity.
  r[0][0] = 1 - 2 * (y * y + z * z); r[0][1] = 2 * (x * y + z * w);     r[0][2] = 2 * (x * z - y * w);
  r[1][0] = 2 * (x * y - z * w);     r[1][1] = 1 - 2 * (x * x + z * z); r[1][2] = 2 * (y * z + x * w);
  r[2][0] = 2 * (x * z + y * w);     r[2][1] = 2 * (y * z - x * w);     r[2][2] = 1 - 2 * (x * x + y * y);
  return r;
}

TVector VectorTransform(const TVector& v, const TMatrix& m) {
  TVector r;
  for (int col = 0; col < 4; ++col) r[col] = v.x * m[0][col] + v.y * m[1][col] + v.z * m[2][col] + v.w * m[3][col];
  return r;
}

TAffineVector VectorTransformPoint(const TAffineVector& p, const TMatrix& m) {
  // w = 1 adds row 3's translation; the resulting w is dropped, not divided through.
  const TVector r = VectorTransform({p.x, p.y, p.z, 1}, m);
  return {r.x, r.y, r.z};
}

TAffineVector VectorTransformDirection(const TAffineVector& d, const TMatrix& m) {
  const TVector r = VectorTransform({d.x, d.y, d.z, 0}, m);
  return {r.x, r.y, r.z};
}
