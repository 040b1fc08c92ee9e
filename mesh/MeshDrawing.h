#pragma once
// Drawing the mesh model with OpenGL, for the base mesh (GLBaseMesh.h): its mesh objects with
// their face groups and materials, and the skeleton drawn over them.
class TGLMaterialLibrary;
class TMeshObjectList;
class TSkeleton;
struct TRenderContextInfo;

// Draws every visible mesh object in order, its face groups with their cached library materials
// when the context names a material library.
void DrawMeshObjects(TMeshObjectList& objects, TRenderContextInfo& rci);
// The bones as 5-pixel points with lines to their parents, on top of everything (no depth test),
// where the model's placement puts them.
void DrawSkeletonOverlay(const TSkeleton& skeleton);

// Each face group's MaterialCache: the material of library named by its MaterialName, or none.
void PrepareMaterialCaches(TMeshObjectList& objects, TGLMaterialLibrary* library);
void DropMaterialCaches(TMeshObjectList& objects);
