// Drawing a base mesh with OpenGL 1.1 plus the multitexture entry points of 1.3. Arrays are not
// locked: the vendor-neutral GL library exports no EXT_compiled_vertex_array entry points, and
// Mesa gains nothing from it. Sections: base mesh; mesh object list; mesh object; face groups.
//
// Drawing never reports bad data: a corner or index that names no entry of a list is skipped
// (immediate mode) or the face group is not drawn (arrays), so a damaged model cannot make GL read
// outside the lists.
#include "platform/gl/GLEntryPoints.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "mesh/GLBaseMesh.h"
#include "glscene/GLMaterial.h"

namespace {

// Shared by every mesh object: one stamp per group-by-material draw.
std::int32_t gRenderPassStamp = 1;

GLenum PrimitiveOf(TFaceGroupPrimitive primitive, bool cornerList) {
  switch (primitive) {
    case fgpTriangles:
    case fgpFlatTriangles:
      return GL_TRIANGLES;
    case fgpTriangleStrip:
      return GL_TRIANGLE_STRIP;
    case fgpTriangleFan:
      return GL_TRIANGLE_FAN;
    case fgpQuads:
      break;
  }
  assert(!cornerList && "TFGVertexNormalTexIndexList::BuildList(): quads are not allowed in corner lists");
  (void)cornerList;
  return GL_QUADS;
}

bool Inside(const auto& list, int index) { return index >= 0 && index < list.Count(); }

// OpenGL's own material colours, both faces.
void ResetMaterialColors() {
  const TGLFaceProperties defaults;
  defaults.Apply(GL_FRONT);
  defaults.Apply(GL_BACK);
}

}  // namespace

// --- base mesh

void TGLBaseMesh::DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren) {
  if (renderSelf) {
    assert((normalsOrientation_ == mnoDefault || normalsOrientation_ == mnoInvert) &&
           "TGLBaseMesh::DoRender(): unknown normals orientation");
    if (normalsOrientation_ == mnoInvert) rci.stateCache->InvertFrontFace();
    if (rci.ignoreMaterials) {
      RenderGeometry(rci);
    } else {
      RenderGeometryPasses(rci);
    }
    if (normalsOrientation_ != mnoDefault) rci.stateCache->InvertFrontFace();
  }
  if (renderChildren && Count() > 0) RenderChildren(rci);
}

void TGLBaseMesh::RenderGeometryPasses(TRenderContextInfo& rci) {
  rci.materialLibrary = nullptr;
  if (useMeshMaterials_ && materialLibrary_ != nullptr) {
    if (!materialLibraryCachesPrepared_) PrepareMaterialLibraryCache();
    rci.materialLibrary = materialLibrary_;
  }
  rci.lightmapLibrary = lightmapLibrary_;
  if (rci.amalgamating || (!ListCompiled() && !DrawsDirectly())) PrepareBuildList(rci);
  Material.Apply(rci);
  do {
    RenderGeometry(rci);
  } while (Material.UnApply(rci));
  rci.materialLibrary = nullptr;
}

void TGLBaseMesh::DrawMeshGeometry(TRenderContextInfo& rci) { meshObjects_.BuildList(rci); }

// Uploading inside glNewList would only record the upload in the list: do it before compiling.
void TGLBaseMesh::PrepareBuildList(TRenderContextInfo& rci) {
  if (rci.materialLibrary == nullptr) return;
  for (TMeshObject& object : meshObjects_)
    for (TFaceGroup& group : object.FaceGroups)
      if (group.MaterialCache != nullptr && group.MaterialCache->Material.Texture.Enabled())
        group.MaterialCache->Material.Texture.Bind();
  glBindTexture(GL_TEXTURE_2D, 0);
}

// --- mesh object list

void TMeshObjectList::BuildList(TRenderContextInfo& rci) {
  for (TMeshObject& object : *this)
    if (object.Visible) object.BuildList(rci);
}

// --- mesh object

void TMeshObject::BuildList(TRenderContextInfo& rci) {
  const bool useColors = !Positions.Empty() && Colors.Count() == Positions.Count();
  if (useColors) {
    glPushAttrib(GL_ENABLE_BIT);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    ResetMaterialColors();
  }
  switch (Mode) {
    case mdmTriangles:
    case mdmTriangleStrip:
      DrawVertexByVertex(rci, useColors);
      break;
    case mdmFaceGroups:
      DrawFaceGroups(rci);
      break;
  }
  DisableOpenGLArrays(rci);
  if (useColors) glPopAttrib();
}

void TMeshObject::DrawVertexByVertex(TRenderContextInfo& rci, bool useColors) {
  DeclareArraysToOpenGL(rci);
  const bool extraFirst = TexCoordsExCount() > 0 && !TexCoordsEx(0).Empty();
  glBegin(Mode == mdmTriangles ? GL_TRIANGLES : GL_TRIANGLE_STRIP);
  for (int i = 0; i < Positions.Count(); ++i) {
    if (Normals.Count() == Positions.Count()) glNormal3fv(&Normals[i].x);
    if (useColors) glColor4fv(&Colors[i].x);
    if (extraFirst) {
      if (Inside(TexCoordsEx(0), i)) glTexCoord4fv(&TexCoordsEx(0)[i].x);
    } else if (TexCoords.Count() == Positions.Count()) {
      glTexCoord2f(TexCoords[i].x, TexCoords[i].y);
    }
    for (int set = 1; set < TexCoordsExCount(); ++set)
      if (Inside(TexCoordsEx(set), i)) glMultiTexCoord4fv(GL_TEXTURE0 + static_cast<GLenum>(set), &TexCoordsEx(set)[i].x);
    glVertex3fv(&Positions[i].x);
  }
  glEnd();
}

void TMeshObject::DrawFaceGroups(TRenderContextInfo& rci) {
  if (rci.materialLibrary == nullptr) {
    for (TFaceGroup& group : FaceGroups) group.BuildList(rci);
    return;
  }
  if (GroupByMaterial) {
    DrawFaceGroupsByMaterial(rci);
  } else {
    DrawFaceGroupRuns(rci);
  }
  // Library materials may have switched culling.
  rci.stateCache->SetEnabled(GL_CULL_FACE, rci.faceCulling);
}

void TMeshObject::DrawFaceGroupRuns(TRenderContextInfo& rci) {
  const int count = FaceGroups.Count();
  for (int first = 0; first < count;) {
    TGLLibMaterial* material = FaceGroups[first].MaterialCache;
    int end = first + 1;
    if (material == nullptr) {
      FaceGroups[first].BuildList(rci);
      first = end;
      continue;
    }
    while (end < count && FaceGroups[end].MaterialCache == material) ++end;
    material->Apply(rci);
    do {
      for (int i = first; i < end; ++i) FaceGroups[i].BuildList(rci);
    } while (material->UnApply(rci));
    first = end;
  }
}

// Each material's groups are gathered before drawing, so that every pass a material asks for
// draws all of them.
void TMeshObject::DrawFaceGroupsByMaterial(TRenderContextInfo& rci) {
  const std::int32_t stamp = gRenderPassStamp++;
  const int count = FaceGroups.Count();
  for (int first = 0; first < count; ++first) {
    if (FaceGroups[first].RenderPassStamp == stamp) continue;
    TGLLibMaterial* material = FaceGroups[first].MaterialCache;
    std::vector<TFaceGroup*> groups;
    for (int i = first; i < count; ++i) {
      if (FaceGroups[i].RenderPassStamp == stamp || FaceGroups[i].MaterialCache != material) continue;
      FaceGroups[i].RenderPassStamp = stamp;
      groups.push_back(&FaceGroups[i]);
    }
    if (material != nullptr) material->Apply(rci);
    do {
      for (TFaceGroup* group : groups) group->BuildList(rci);
    } while (material != nullptr && material->UnApply(rci));
  }
}

void TMeshObject::DeclareArraysToOpenGL(TRenderContextInfo& rci) {
  if (arraysDeclared_) return;
  if (!Positions.Empty()) {
    glVertexPointer(3, GL_FLOAT, 0, Positions.Data());
    glEnableClientState(GL_VERTEX_ARRAY);
  }
  if (rci.ignoreMaterials) {
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  } else {
    if (!Normals.Empty()) {
      glNormalPointer(GL_FLOAT, 0, Normals.Data());
      glEnableClientState(GL_NORMAL_ARRAY);
    }
    if (!Colors.Empty()) {
      glColorPointer(4, GL_FLOAT, 0, Colors.Data());
      glEnableClientState(GL_COLOR_ARRAY);
    }
    if (!TexCoords.Empty()) {
      glTexCoordPointer(2, GL_FLOAT, sizeof(TAffineVector), TexCoords.Data());
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    if (!LightMapTexCoords.Empty()) {
      glClientActiveTexture(GL_TEXTURE1);
      glTexCoordPointer(2, GL_FLOAT, 0, LightMapTexCoords.Data());
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    for (int set = 0; set < TexCoordsExCount(); ++set) {
      if (TexCoordsEx(set).Empty()) continue;
      glClientActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(set));
      glTexCoordPointer(4, GL_FLOAT, 0, TexCoordsEx(set).Data());
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glClientActiveTexture(GL_TEXTURE0);
  }
  lastLightMapIndex_ = -1;
  arraysDeclared_ = true;
}

void TMeshObject::DisableOpenGLArrays(TRenderContextInfo&) {
  if (!arraysDeclared_) return;
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  const int units = std::max(TexCoordsExCount(), LightMapTexCoords.Empty() ? 1 : 2);
  for (int unit = units - 1; unit >= 0; --unit) {
    glClientActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  }
  if (lightMapArrayEnabled_) {
    glActiveTexture(GL_TEXTURE1);
    glDisable(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE0);
    lightMapArrayEnabled_ = false;
  }
  arraysDeclared_ = false;
}

// The index'th material of the lightmap library on texture unit 1, switched only when it changes.
void TMeshObject::BindLightMap(TRenderContextInfo& rci, int index) {
  if (rci.lightmapLibrary == nullptr || index == lastLightMapIndex_) return;
  lastLightMapIndex_ = index;
  glActiveTexture(GL_TEXTURE1);
  if (index >= 0 && index < rci.lightmapLibrary->Count() &&
      (*rci.lightmapLibrary)[index].Material.Texture.Enabled()) {
    glBindTexture(GL_TEXTURE_2D, (*rci.lightmapLibrary)[index].Material.Texture.Bind());
    glEnable(GL_TEXTURE_2D);
    lightMapArrayEnabled_ = true;
  } else {
    glDisable(GL_TEXTURE_2D);
  }
  glActiveTexture(GL_TEXTURE0);
}

// The number of entries every declared array has, so that indices below it are safe to draw.
int TMeshObject::DrawableVertexCount(const TRenderContextInfo& rci) const {
  int count = Positions.Count();
  if (rci.ignoreMaterials) return count;
  for (int listCount : {Normals.Count(), Colors.Count(), TexCoords.Count(), LightMapTexCoords.Count()})
    if (listCount > 0) count = std::min(count, listCount);
  for (const auto& set : texCoordsEx_)
    if (!set->Empty()) count = std::min(count, set->Count());
  return count;
}

// --- face groups

void TFGVertexIndexList::BuildList(TRenderContextInfo& rci) {
  if (VertexIndices.Empty()) return;
  TMeshObject& object = *MeshObject();
  object.DeclareArraysToOpenGL(rci);
  const int limit = object.DrawableVertexCount(rci);
  for (std::int32_t index : VertexIndices)
    if (index < 0 || index >= limit) return;
  object.BindLightMap(rci, LightMapIndex);
  glDrawElements(PrimitiveOf(Mode, false), VertexIndices.Count(), GL_UNSIGNED_INT, VertexIndices.Data());
}

void TFGVertexNormalTexIndexList::BuildList(TRenderContextInfo&) {
  assert((NormalIndices.Empty() || NormalIndices.Count() >= VertexIndices.Count()) &&
         "TFGVertexNormalTexIndexList::BuildList(): normal indices shorter than vertex indices");
  assert((TexCoordIndices.Empty() || TexCoordIndices.Count() >= VertexIndices.Count()) &&
         "TFGVertexNormalTexIndexList::BuildList(): texture indices shorter than vertex indices");
  const TMeshObject& object = *MeshObject();
  const bool sendTexCoords = !object.TexCoords.Empty();
  glBegin(PrimitiveOf(Mode, true));
  for (int corner = 0; corner < VertexIndices.Count(); ++corner) {
    const int normal = NormalIndex(corner);
    if (Inside(object.Normals, normal)) glNormal3fv(&object.Normals[normal].x);
    const int texCoord = TexCoordIndex(corner);
    if (sendTexCoords && Inside(object.TexCoords, texCoord))
      glTexCoord2f(object.TexCoords[texCoord].x, object.TexCoords[texCoord].y);
    if (Inside(object.Positions, VertexIndices[corner])) glVertex3fv(&object.Positions[VertexIndices[corner]].x);
  }
  glEnd();
}

void TFGIndexTexCoordList::BuildList(TRenderContextInfo&) {
  const TMeshObject& object = *MeshObject();
  const bool useColors = object.Colors.Count() == object.Positions.Count();
  const bool useNormals = object.Normals.Count() == object.Positions.Count();
  glBegin(PrimitiveOf(Mode, true));
  for (int corner = 0; corner < VertexIndices.Count(); ++corner) {
    const int vertex = VertexIndices[corner];
    if (!Inside(object.Positions, vertex)) continue;
    if (Inside(TexCoords, corner)) glTexCoord2f(TexCoords[corner].x, TexCoords[corner].y);
    if (useColors) glColor4fv(&object.Colors[vertex].x);
    if (useNormals) glNormal3fv(&object.Normals[vertex].x);
    glVertex3fv(&object.Positions[vertex].x);
  }
  glEnd();
}
