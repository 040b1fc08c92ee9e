#pragma once
// The enumerations of the mesh model, in their declared order.

enum TMeshDrawMode { mdmTriangles, mdmTriangleStrip, mdmFaceGroups };
enum TFaceGroupPrimitive { fgpTriangles, fgpTriangleStrip, fgpFlatTriangles, fgpTriangleFan, fgpQuads };
enum TFrameRotationKind { frkEulerAngles, frkQuaternions };
enum TMeshNormalsOrientation { mnoDefault, mnoInvert };
enum TActorAnimationReference { aarMorph, aarSkeleton, aarNone };
enum TActorFrameInterpolation { afpNone, afpLinear };
enum TActorAnimationMode {
  aamNone,
  aamPlayOnce,
  aamLoop,
  aamBounceForward,
  aamBounceBackward,
  aamLoopBackward,
  aamExternal
};

// Members of the auto-centering set (TMeshAutoCenterings), combined with |.
enum TMeshAutoCentering : unsigned {
  macCenterX = 1u << 0,
  macCenterY = 1u << 1,
  macCenterZ = 1u << 2,
  macUseBarycenter = 1u << 3
};
using TMeshAutoCenterings = unsigned;

// Members of the actor's option set (TGLActorOptions).
enum TGLActorOption : unsigned { aoSkeletonNormalizeNormals = 1u << 0 };
using TGLActorOptions = unsigned;

const char* FaceGroupPrimitiveName(TFaceGroupPrimitive primitive);
const char* AnimationReferenceName(TActorAnimationReference reference);
