// Face groups: triangle extraction and corner order. Drawing lives in MeshDrawing.cpp.
#include "mesh/FaceGroups.h"

#include <algorithm>
#include <cassert>

#include "mesh/MeshObjects.h"

namespace {

template <class List>
void ReverseList(List& list) {
  // Goes through the non-const begin(), so the list records a change.
  std::reverse(list.begin(), list.end());
}

// Appends list[index] when the index is inside the list; corners naming no entry add nothing,
// so a damaged model never reads outside a list.
void AddAt(TAffineVectorList& to, const TAffineVectorList& from, int index) {
  if (index >= 0 && index < from.Count()) to.Add(from[index]);
}

}  // namespace

// Walks from the face group to its owning list to the mesh object; a group outside any list yields
// none.
TMeshObject* TFaceGroup::MeshObject() const { return owner_ != nullptr ? owner_->Owner() : nullptr; }

// --- TFGVertexIndexList

TIntegerList TFGVertexIndexList::TriangleCorners() const {
  TIntegerList corners;
  const int n = VertexIndices.Count();
  switch (Mode) {
    case fgpTriangles:
    case fgpFlatTriangles:
      // Trailing indices that do not fill a whole triangle are skipped, so 7 indices give corners
      // 0 to 5.
      for (int i = 0; i + 2 < n; i += 3)
        for (int k = 0; k < 3; ++k) corners.Add(i + k);
      break;
    case fgpTriangleStrip:
      // Every other strip triangle is wound the other way round; swapping two corners keeps
      // all triangles facing the same side.
      for (int i = 0; i + 2 < n; ++i) {
        // With indices 0 to 4, the triangles are (0,1,2), (1,3,2) and (2,3,4).
        corners.Add(i);
        corners.Add(i % 2 == 0 ? i + 1 : i + 2);
        corners.Add(i % 2 == 0 ? i + 2 : i + 1);
      }
      break;
    case fgpTriangleFan:
      // Every triangle shares corner 0, so 5 indices give (0,1,2), (0,2,3) and (0,3,4).
      for (int i = 1; i + 1 < n; ++i) {
        corners.Add(0);
        corners.Add(i);
        corners.Add(i + 1);
      }
      break;
    case fgpQuads:
      for (int i = 0; i + 3 < n; i += 4)
        for (int k : {0, 1, 2, 2, 3, 0}) corners.Add(i + k);
      break;
  }
  return corners;
}

void TFGVertexIndexList::AddToTriangles(TAffineVectorList& positions, TAffineVectorList* texCoords,
                                        TAffineVectorList* normals) const {
  const TMeshObject* object = MeshObject();
  assert(object != nullptr && "TFGVertexIndexList::AddToTriangles(): face group without a mesh object");
  // Each corner indexes VertexIndices, and the vertex found there picks the same entry from all
  // three of the mesh object's lists.
  for (int corner : TriangleCorners()) {
    const int vertex = VertexIndices[corner];
    AddAt(positions, object->Positions, vertex);
    if (texCoords != nullptr) AddAt(*texCoords, object->TexCoords, vertex);
    if (normals != nullptr) AddAt(*normals, object->Normals, vertex);
  }
}

int TFGVertexIndexList::TriangleCount() const {
  const int n = VertexIndices.Count();
  switch (Mode) {
    case fgpTriangles:
    case fgpFlatTriangles:
      // Truncates the same way as TriangleCorners, so a count of 7 quad indices gives 2 triangles,
      // and 2 strip or fan indices give 0.
      return n / 3;
    case fgpTriangleStrip:
    case fgpTriangleFan:
      return std::max(0, n - 2);
    case fgpQuads:
      return (n / 4) * 2;
  }
  // A Mode outside the enumerators counts no triangles.
  return 0;
}

void TFGVertexIndexList::Reverse() { ReverseList(VertexIndices); }

// --- TFGVertexNormalTexIndexList

std::int32_t TFGVertexNormalTexIndexList::NormalIndex(int corner) const {
  // A nonempty list must hold one entry per corner, since it is indexed by corner and operator[]
  // asserts the range.
  return NormalIndices.Empty() ? VertexIndices[corner] : NormalIndices[corner];
}

std::int32_t TFGVertexNormalTexIndexList::TexCoordIndex(int corner) const {
  return TexCoordIndices.Empty() ? VertexIndices[corner] : TexCoordIndices[corner];
}

void TFGVertexNormalTexIndexList::AddToTriangles(TAffineVectorList& positions, TAffineVectorList* texCoords,
                                                 TAffineVectorList* normals) const {
  const TMeshObject* object = MeshObject();
  assert(object != nullptr && "TFGVertexNormalTexIndexList::AddToTriangles(): face group without a mesh object");
  for (int corner : TriangleCorners()) {
    // Position, texture coordinate and normal each use their own index, so one vertex may carry
    // different normals at different corners.
    AddAt(positions, object->Positions, VertexIndices[corner]);
    if (texCoords != nullptr) AddAt(*texCoords, object->TexCoords, TexCoordIndex(corner));
    if (normals != nullptr) AddAt(*normals, object->Normals, NormalIndex(corner));
  }
}

// All three lists turn together, or corners would pick up another corner's normal.
void TFGVertexNormalTexIndexList::Reverse() {
  TFGVertexIndexList::Reverse();
  ReverseList(NormalIndices);
  ReverseList(TexCoordIndices);
}

// --- TFGIndexTexCoordList

void TFGIndexTexCoordList::Add(std::int32_t index, float s, float t) {
  VertexIndices.Add(index);
  // Stored as an affine vector with z = 0, so it fits the TAffineVectorList that AddToTriangles
  // appends to.
  TexCoords.Add({s, t, 0});
}

void TFGIndexTexCoordList::AddToTriangles(TAffineVectorList& positions, TAffineVectorList* texCoords,
                                          TAffineVectorList* normals) const {
  const TMeshObject* object = MeshObject();
  assert(object != nullptr && "TFGIndexTexCoordList::AddToTriangles(): face group without a mesh object");
  for (int corner : TriangleCorners()) {
    const int vertex = VertexIndices[corner];
    AddAt(positions, object->Positions, vertex);
    // Texture coordinates come per corner from the group's own list, not per vertex from the mesh
    // object.
    if (texCoords != nullptr) AddAt(*texCoords, TexCoords, corner);
    if (normals != nullptr) AddAt(*normals, object->Normals, vertex);
  }
}

void TFGIndexTexCoordList::Reverse() {
  // TexCoords is indexed by corner, so it is reversed along with the indices to keep each
  // coordinate with its corner.
  TFGVertexIndexList::Reverse();
  ReverseList(TexCoords);
}
