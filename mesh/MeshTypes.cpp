/*
 * Maps face-group primitive and animation-reference values to their enumerator names through
 * arrays indexed by the value, in declared order.
 */
#include "mesh/MeshTypes.h"

const char* FaceGroupPrimitiveName(TFaceGroupPrimitive primitive) {
  static const char* const kNames[] = {"fgpTriangles", "fgpTriangleStrip", "fgpFlatTriangles", "fgpTriangleFan",
                                       "fgpQuads"};
  return kNames[primitive];
}

const char* AnimationReferenceName(TActorAnimationReference reference) {
  static const char* const kNames[] = {"aarMorph", "aarSkeleton", "aarNone"};
  return kNames[reference];
}
