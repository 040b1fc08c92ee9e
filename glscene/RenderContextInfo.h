#pragma once
// What a scene object may know about the frame being drawn. Filled by TGLSceneBuffer for every
// frame and handed down the traversal by reference.
#include "glscene/math/VectorTypes.h"
#include "glscene/GLStateCache.h"

class TGLBaseSceneObject;
class TGLCamera;
class TGLMaterialLibrary;
class TGLSceneBuffer;

struct TRenderContextInfo {
  TGLSceneBuffer* buffer = nullptr;
  TGLCamera* camera = nullptr;
  TAffineVector cameraPosition;  // absolute eye position
  TMatrix viewMatrix;            // world to eye
  TMatrix baseProjection;        // projection before the camera's perspective: identity on screen
  int viewportWidth = 0;
  int viewportHeight = 0;
  float renderDPI = 96;  // dots per inch of the target; 96 on screen
  TGLStateCache* stateCache = nullptr;
  bool ignoreMaterials = false;  // picking-style passes draw geometry only
  bool amalgamating = false;     // the whole scene is being compiled into one list
  bool faceCulling = true;       // the viewer's setting, restored after library materials
  bool depthTest = true;         // the viewer's setting
  // A background (osBackground) waiting to be drawn behind what the opaque objects drew, and
  // whether one is being drawn so.
  TGLBaseSceneObject* heldBackground = nullptr;
  bool drawingBehindOpaque = false;
  // Set while a mesh draws its face groups with their own library materials.
  TGLMaterialLibrary* materialLibrary = nullptr;
  TGLMaterialLibrary* lightmapLibrary = nullptr;
};
