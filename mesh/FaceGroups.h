#pragma once
// Face groups: runs of faces of one mesh object that share a material name. Each kind keeps its
// corners differently: TFGVertexIndexList as indices into the mesh object's attribute lists
// (drawn with vertex arrays), TFGVertexNormalTexIndexList as separate position, normal and
// texture indices per corner (drawn in immediate mode), TFGIndexTexCoordList as position indices
// with texture coordinates of its own.
#include <cstdint>
#include <string>

#include "mesh/MeshTypes.h"
#include "mesh/OwnedList.h"
#include "glscene/math/GrowableList.h"

class TFaceGroups;
class TGLLibMaterial;
class TMeshObject;

class TFaceGroup {
 public:
  virtual ~TFaceGroup() = default;

  // The owning list, or none for a face group made on its own.
  TFaceGroups* Owner() const { return owner_; }
  // The mesh object that owns the owning list, or none.
  TMeshObject* MeshObject() const;

  std::string MaterialName;         // may be empty
  std::int32_t LightMapIndex = -1;  // -1: none
  // Kept for the drawing (MeshDrawing.h): the library material named MaterialName in the drawn
  // mesh's own library (not owned, transient), and the stamp of the last group-by-material pass
  // that drew this group.
  TGLLibMaterial* MaterialCache = nullptr;
  std::int32_t RenderPassStamp = 0;

  // Appends three positions per triangle (and as many texture coordinates and normals when the
  // lists are given).
  virtual void AddToTriangles(TAffineVectorList& positions, TAffineVectorList* texCoords,
                              TAffineVectorList* normals) const = 0;
  virtual int TriangleCount() const = 0;
  // Turns every face around by reversing the corner order.
  virtual void Reverse() = 0;
  // Per-group work after a structure change; nothing for the kinds here.
  virtual void Prepare() {}

 private:
  friend class TOwnedList<TFaceGroup, TFaceGroups>;
  TFaceGroups* owner_ = nullptr;
};

class TFaceGroups : public TOwnedList<TFaceGroup, TFaceGroups> {
 public:
  explicit TFaceGroups(TMeshObject* owner) : owner_(owner) {}
  TMeshObject* Owner() const { return owner_; }

 private:
  TMeshObject* owner_;
};

class TFGVertexIndexList : public TFaceGroup {
 public:
  TIntegerList VertexIndices;  // into positions, normals, texture coordinates and colours alike
  TFaceGroupPrimitive Mode = fgpTriangles;

  void Add(std::int32_t index) { VertexIndices.Add(index); }

  void AddToTriangles(TAffineVectorList& positions, TAffineVectorList* texCoords,
                      TAffineVectorList* normals) const override;
  int TriangleCount() const override;
  void Reverse() override;

 protected:
  // The corners of Mode's triangles as positions in VertexIndices, three per triangle.
  TIntegerList TriangleCorners() const;
};

class TFGVertexNormalTexIndexList : public TFGVertexIndexList {
 public:
  TIntegerList NormalIndices;    // empty: the vertex indices serve
  TIntegerList TexCoordIndices;  // empty: the vertex indices serve

  // Inline: readers add a corner per line.
  void Add(std::int32_t vertex, std::int32_t normal, std::int32_t texCoord) {
    VertexIndices.Add(vertex);
    NormalIndices.Add(normal);
    TexCoordIndices.Add(texCoord);
  }

  // The normal and texture index of a corner: its own, or the vertex index when the list is empty.
  std::int32_t NormalIndex(int corner) const;
  std::int32_t TexCoordIndex(int corner) const;

  void AddToTriangles(TAffineVectorList& positions, TAffineVectorList* texCoords,
                      TAffineVectorList* normals) const override;
  void Reverse() override;
};

class TFGIndexTexCoordList : public TFGVertexIndexList {
 public:
  TAffineVectorList TexCoords;  // one per index

  void Add(std::int32_t index, float s, float t);

  void AddToTriangles(TAffineVectorList& positions, TAffineVectorList* texCoords,
                      TAffineVectorList* normals) const override;
  void Reverse() override;
};
