#pragma once
// Vector and matrix arithmetic under the row-vector convention of VectorTypes.h.
// Angles are radians here; the scene's degree-valued properties convert before calling.
#include "glscene/math/VectorTypes.h"

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;

TAffineVector operator+(const TAffineVector& a, const TAffineVector& b);
TAffineVector operator-(const TAffineVector& a, const TAffineVector& b);
TAffineVector operator-(const TAffineVector& a);
TAffineVector operator*(const TAffineVector& v, float factor);
float VectorDotProduct(const TAffineVector& a, const TAffineVector& b);
TAffineVector VectorCrossProduct(const TAffineVector& a, const TAffineVector& b);
float VectorLength(const TAffineVector& v);
// A zero vector stays zero rather than turning into NaNs.
TAffineVector VectorNormalize(const TAffineVector& v);
// Angle between two unit vectors, in radians; the dot product is clamped to [-1, 1] first.
float VectorAngleBetween(const TAffineVector& a, const TAffineVector& b);
// Right-handed rotation of v about the unit axis by angle radians.
TAffineVector VectorRotateAroundAxis(const TAffineVector& v, const TAffineVector& axis, float angle);

TMatrix IdentityMatrix();
TMatrix CreateRotationMatrixX(float angle);
TMatrix CreateRotationMatrixY(float angle);
TMatrix CreateRotationMatrixZ(float angle);
// Right-handed rotation about an arbitrary unit axis.
TMatrix CreateRotationMatrix(const TAffineVector& axis, float angle);
TMatrix CreateScaleMatrix(const TAffineVector& scale);
TMatrix CreateTranslationMatrix(const TAffineVector& offset);
// A . B: applies a first, then b.
TMatrix MatrixMultiply(const TMatrix& a, const TMatrix& b);
float MatrixDeterminant(const TMatrix& m);
// The general inverse; a matrix whose determinant is below 1e-40 in magnitude gives the identity.
TMatrix MatrixInvert(const TMatrix& m);
// Rotation matrix of a unit quaternion (the normalised quaternion when it is not unit length).
TMatrix QuaternionToMatrix(const TQuaternion& q);

// p . M with w = 1, keeping x, y, z.
TAffineVector VectorTransformPoint(const TAffineVector& p, const TMatrix& m);
// d . M with w = 0: no translation.
TAffineVector VectorTransformDirection(const TAffineVector& d, const TMatrix& m);
TVector VectorTransform(const TVector& v, const TMatrix& m);
