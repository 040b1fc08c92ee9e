// Drawing a base mesh with OpenGL 1.1 plus the multitexture entry points of 1.3. Arrays are not
// locked: the vendor-neutral GL library exports no EXT_compiled_vertex_array entry points, and
// Mesa gains nothing from it. Sections: mesh object; face groups; skeleton; base mesh; material
// caches.
//
// Drawing never reports bad data: a corner or index that names no entry of a list is skipped
// (immediate mode) or the face group is not drawn (arrays), so a damaged model cannot make GL read
// outside the lists.
#include "platform/gl/GLEntryPoints.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "mesh/GLBaseMesh.h"
#include "mesh/MeshDrawing.h"
#include "glscene/GLMaterial.h"

namespace {

// Shared by every mesh object: one stamp per group-by-material draw.
std::int32_t gRenderPassStamp = 1;

// Flat triangles are sent as plain triangles. Quads are accepted only from index lists; corner and
// texture-coordinate lists, drawn in immediate mode, pass cornerList = true and trip the
// assertion.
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
  assert(!cornerList && "DrawFaceGroup(): quads are not allowed in corner lists");
  (void)cornerList;
  return GL_QUADS;
}

// Bounds test for indices taken from the model's own lists.
bool Inside(const auto& list, int index) { return index >= 0 && index < list.Count(); }

// OpenGL's own material colours, both faces.
void ResetMaterialColors() {
  // glColorMaterial ties only ambient and diffuse to the vertex colour, so the other properties
  // are set back to defaults rather than left from a previous material.
  const TGLFaceProperties defaults;
  defaults.Apply(GL_FRONT);
  defaults.Apply(GL_BACK);
}

// --- mesh object

// Draws one mesh object; the client arrays, declared once per draw, and the lightmap bound on
// texture unit 1 are this draw's state.
class MeshObjectDrawer {
 public:
  // A fresh drawer serves one object; Draw() always ends by switching its arrays off.
  MeshObjectDrawer(TMeshObject& object, TRenderContextInfo& rci) : object_(object), rci_(rci) {}
  void Draw();

 private:
  void DrawVertexByVertex(bool useColors);
  void DrawFaceGroups();
  void DrawFaceGroupRuns();
  void DrawFaceGroupsByMaterial();
  void DrawFaceGroup(TFaceGroup& group);
  void DrawIndexList(const TFGVertexIndexList& list);
  void DrawCornerList(const TFGVertexNormalTexIndexList& list);
  void DrawTexCoordList(const TFGIndexTexCoordList& list);
  void DeclareArrays();
  void DisableArrays();
  void BindLightMap(int index);
  int DrawableVertexCount() const;

  TMeshObject& object_;
  TRenderContextInfo& rci_;
  // Lets DeclareArrays() run once per draw however many groups ask for arrays.
  bool arraysDeclared_ = false;
  // -1 means none bound since the arrays were declared.
  int lastLightMapIndex_ = -1;
  // Set when unit 1 texturing was switched on, so DisableArrays() switches it off.
  bool lightMapArrayEnabled_ = false;
};

void MeshObjectDrawer::Draw() {
  // Vertex colours are used only with exactly one colour per position.
  const bool useColors = !object_.Positions.Empty() && object_.Colors.Count() == object_.Positions.Count();
  if (useColors) {
    // Pushing the enable bits lets the pop below restore GL_COLOR_MATERIAL.
    glPushAttrib(GL_ENABLE_BIT);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    ResetMaterialColors();
  }
  switch (object_.Mode) {
    case mdmTriangles:
    case mdmTriangleStrip: DrawVertexByVertex(useColors); break;
    case mdmFaceGroups: DrawFaceGroups(); break;
  }
  // Does nothing unless some path declared arrays.
  DisableArrays();
  if (useColors) glPopAttrib();
}

void MeshObjectDrawer::DrawVertexByVertex(bool useColors) {
  DeclareArrays();
  TMeshObject& o = object_;
  // A non-empty first extra set replaces the plain texture coordinates on unit 0, with four
  // components.
  const bool extraFirst = o.TexCoordsExCount() > 0 && !o.TexCoordsEx(0).Empty();
  glBegin(o.Mode == mdmTriangles ? GL_TRIANGLES : GL_TRIANGLE_STRIP);
  for (int i = 0; i < o.Positions.Count(); ++i) {
    if (o.Normals.Count() == o.Positions.Count()) glNormal3fv(&o.Normals[i].x);
    if (useColors) glColor4fv(&o.Colors[i].x);
    if (extraFirst) {
      if (Inside(o.TexCoordsEx(0), i)) glTexCoord4fv(&o.TexCoordsEx(0)[i].x);
    } else if (o.TexCoords.Count() == o.Positions.Count()) {
      glTexCoord2f(o.TexCoords[i].x, o.TexCoords[i].y);
    }
    // Extra set n goes to texture unit n.
    for (int set = 1; set < o.TexCoordsExCount(); ++set)
      if (Inside(o.TexCoordsEx(set), i))
        glMultiTexCoord4fv(GL_TEXTURE0 + static_cast<GLenum>(set), &o.TexCoordsEx(set)[i].x);
    // Last, because glVertex emits the vertex with the attributes set before it.
    glVertex3fv(&o.Positions[i].x);
  }
  glEnd();
}

void MeshObjectDrawer::DrawFaceGroups() {
  // Without a library every group is drawn under whatever material is already applied.
  if (rci_.materialLibrary == nullptr) {
    for (TFaceGroup& group : object_.FaceGroups) DrawFaceGroup(group);
    return;
  }
  // By material gathers all groups of a material under one apply; otherwise only neighbouring
  // groups share one, keeping the stored order.
  if (object_.GroupByMaterial) {
    DrawFaceGroupsByMaterial();
  } else {
    DrawFaceGroupRuns();
  }
  // Library materials may have switched culling.
  rci_.stateCache->SetEnabled(GL_CULL_FACE, rci_.faceCulling);
}

void MeshObjectDrawer::DrawFaceGroupRuns() {
  TFaceGroups& groups = object_.FaceGroups;
  const int count = groups.Count();
  // Example with caches A, A, none, B, A: runs [A A], [none] drawn alone without applying, [B],
  // [A], so A is applied twice.
  for (int first = 0; first < count;) {
    TGLLibMaterial* material = groups[first].MaterialCache;
    int end = first + 1;
    if (material == nullptr) {
      DrawFaceGroup(groups[first]);
      first = end;
      continue;
    }
    while (end < count && groups[end].MaterialCache == material) ++end;
    material->Apply(rci_);
    // A material that needs more passes returns true from UnApply(), and the run is drawn again.
    do {
      for (int i = first; i < end; ++i) DrawFaceGroup(groups[i]);
    } while (material->UnApply(rci_));
    first = end;
  }
}

// Each material's groups are gathered before drawing, so that every pass a material asks for
// draws all of them.
void MeshObjectDrawer::DrawFaceGroupsByMaterial() {
  TFaceGroups& all = object_.FaceGroups;
  // A new stamp each call marks groups already drawn in this call without clearing old marks.
  const std::int32_t stamp = gRenderPassStamp++;
  const int count = all.Count();
  for (int first = 0; first < count; ++first) {
    if (all[first].RenderPassStamp == stamp) continue;
    TGLLibMaterial* material = all[first].MaterialCache;
    std::vector<TFaceGroup*> groups;
    for (int i = first; i < count; ++i) {
      // Example with A, B, A, none, B: A draws groups 0 and 2, B groups 1 and 4, and the group
      // with no material is drawn once without an apply.
      if (all[i].RenderPassStamp == stamp || all[i].MaterialCache != material) continue;
      all[i].RenderPassStamp = stamp;
      groups.push_back(&all[i]);
    }
    if (material != nullptr) material->Apply(rci_);
    do {
      for (TFaceGroup* group : groups) DrawFaceGroup(*group);
    } while (material != nullptr && material->UnApply(rci_));
  }
}

void MeshObjectDrawer::DeclareArrays() {
  // Pointers are set once per draw, from the object's lists at that moment.
  if (arraysDeclared_) return;
  TMeshObject& o = object_;
  if (!o.Positions.Empty()) {
    glVertexPointer(3, GL_FLOAT, 0, o.Positions.Data());
    glEnableClientState(GL_VERTEX_ARRAY);
  }
  // Without materials only positions are read.
  if (rci_.ignoreMaterials) {
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  } else {
    if (!o.Normals.Empty()) {
      glNormalPointer(GL_FLOAT, 0, o.Normals.Data());
      glEnableClientState(GL_NORMAL_ARRAY);
    }
    if (!o.Colors.Empty()) {
      glColorPointer(4, GL_FLOAT, 0, o.Colors.Data());
      glEnableClientState(GL_COLOR_ARRAY);
    }
    if (!o.TexCoords.Empty()) {
      // Texture coordinates are stored one TAffineVector apart; only the first two floats of each
      // are read.
      glTexCoordPointer(2, GL_FLOAT, sizeof(TAffineVector), o.TexCoords.Data());
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    if (!o.LightMapTexCoords.Empty()) {
      // Lightmap coordinates go to client unit 1, the unit BindLightMap() binds.
      glClientActiveTexture(GL_TEXTURE1);
      glTexCoordPointer(2, GL_FLOAT, 0, o.LightMapTexCoords.Data());
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    for (int set = 0; set < o.TexCoordsExCount(); ++set) {
      if (o.TexCoordsEx(set).Empty()) continue;
      // Extra sets are declared after, so set 0 or 1 takes the place of the plain or lightmap
      // coordinates on its unit.
      glClientActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(set));
      glTexCoordPointer(4, GL_FLOAT, 0, o.TexCoordsEx(set).Data());
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glClientActiveTexture(GL_TEXTURE0);
  }
  // Fresh arrays start with no lightmap known to be bound.
  lastLightMapIndex_ = -1;
  arraysDeclared_ = true;
}

void MeshObjectDrawer::DisableArrays() {
  if (!arraysDeclared_) return;
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  // Enough units to cover every extra set and the lightmap unit: 3 extra sets give 3; none with
  // lightmap coordinates give 2; none at all give 1.
  const int units = std::max(object_.TexCoordsExCount(), object_.LightMapTexCoords.Empty() ? 1 : 2);
  // Counting down ends with client unit 0 active.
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
void MeshObjectDrawer::BindLightMap(int index) {
  TGLMaterialLibrary* lightmaps = rci_.lightmapLibrary;
  if (lightmaps == nullptr || index == lastLightMapIndex_) return;
  lastLightMapIndex_ = index;
  glActiveTexture(GL_TEXTURE1);
  // An index outside the library or a disabled texture switches unit 1 texturing off instead.
  if (index >= 0 && index < lightmaps->Count() && (*lightmaps)[index].Material.Texture.Enabled()) {
    glBindTexture(GL_TEXTURE_2D, (*lightmaps)[index].Material.Texture.Bind());
    glEnable(GL_TEXTURE_2D);
    lightMapArrayEnabled_ = true;
  } else {
    glDisable(GL_TEXTURE_2D);
  }
  // Server unit 0 is made active again for the rest of the draw.
  glActiveTexture(GL_TEXTURE0);
}

// The number of entries every declared array has, so that indices below it are safe to draw.
int MeshObjectDrawer::DrawableVertexCount() const {
  TMeshObject& o = object_;
  int count = o.Positions.Count();
  if (rci_.ignoreMaterials) return count;
  // Empty lists are not declared, so they do not limit the count. Example: 100 positions, 100
  // normals, 80 texture coordinates, no colours give 80.
  for (int listCount : {o.Normals.Count(), o.Colors.Count(), o.TexCoords.Count(), o.LightMapTexCoords.Count()})
    if (listCount > 0) count = std::min(count, listCount);
  for (int set = 0; set < o.TexCoordsExCount(); ++set)
    if (!o.TexCoordsEx(set).Empty()) count = std::min(count, o.TexCoordsEx(set).Count());
  return count;
}

// --- face groups

// The kinds are tried from the most derived.
void MeshObjectDrawer::DrawFaceGroup(TFaceGroup& group) {
  if (const auto* texCoords = dynamic_cast<const TFGIndexTexCoordList*>(&group)) return DrawTexCoordList(*texCoords);
  if (const auto* corners = dynamic_cast<const TFGVertexNormalTexIndexList*>(&group)) return DrawCornerList(*corners);
  // A group of none of the three kinds is not drawn.
  if (const auto* indices = dynamic_cast<const TFGVertexIndexList*>(&group)) DrawIndexList(*indices);
}

void MeshObjectDrawer::DrawIndexList(const TFGVertexIndexList& list) {
  if (list.VertexIndices.Empty()) return;
  DeclareArrays();
  const int limit = DrawableVertexCount();
  // One index at or past the limit drops the whole group: with a limit of 80, an index of 85 skips
  // it.
  for (std::int32_t index : list.VertexIndices)
    if (index < 0 || index >= limit) return;
  // Each group may name its own lightmap.
  BindLightMap(list.LightMapIndex);
  glDrawElements(PrimitiveOf(list.Mode, false), list.VertexIndices.Count(), GL_UNSIGNED_INT, list.VertexIndices.Data());
}

void MeshObjectDrawer::DrawCornerList(const TFGVertexNormalTexIndexList& list) {
  // Normal and texture index lists, when present, must have an entry for every corner.
  assert((list.NormalIndices.Empty() || list.NormalIndices.Count() >= list.VertexIndices.Count()) &&
         "DrawCornerList(): normal indices shorter than vertex indices");
  assert((list.TexCoordIndices.Empty() || list.TexCoordIndices.Count() >= list.VertexIndices.Count()) &&
         "DrawCornerList(): texture indices shorter than vertex indices");
  const TMeshObject& o = object_;
  const bool sendTexCoords = !o.TexCoords.Empty();
  glBegin(PrimitiveOf(list.Mode, true));
  for (int corner = 0; corner < list.VertexIndices.Count(); ++corner) {
    const int normal = list.NormalIndex(corner);
    if (Inside(o.Normals, normal)) glNormal3fv(&o.Normals[normal].x);
    const int texCoord = list.TexCoordIndex(corner);
    if (sendTexCoords && Inside(o.TexCoords, texCoord)) glTexCoord2f(o.TexCoords[texCoord].x, o.TexCoords[texCoord].y);
    const int vertex = list.VertexIndices[corner];
    if (Inside(o.Positions, vertex)) glVertex3fv(&o.Positions[vertex].x);
  }
  glEnd();
}

void MeshObjectDrawer::DrawTexCoordList(const TFGIndexTexCoordList& list) {
  const TMeshObject& o = object_;
  // Colours and normals come per vertex from the object, and only when there is one per position;
  // texture coordinates come per corner from the group.
  const bool useColors = o.Colors.Count() == o.Positions.Count();
  const bool useNormals = o.Normals.Count() == o.Positions.Count();
  glBegin(PrimitiveOf(list.Mode, true));
  for (int corner = 0; corner < list.VertexIndices.Count(); ++corner) {
    const int vertex = list.VertexIndices[corner];
    // A bad vertex index skips the whole corner, its texture coordinate included.
    if (!Inside(o.Positions, vertex)) continue;
    if (Inside(list.TexCoords, corner)) glTexCoord2f(list.TexCoords[corner].x, list.TexCoords[corner].y);
    if (useColors) glColor4fv(&o.Colors[vertex].x);
    if (useNormals) glNormal3fv(&o.Normals[vertex].x);
    glVertex3fv(&o.Positions[vertex].x);
  }
  glEnd();
}

// --- skeleton

void DrawBones(const TSkeletonBoneList& list) {
  for (int i = 0; i < list.Count(); ++i) {
    const TSkeletonBone& bone = list[i];
    const TMatrix& global = bone.GlobalMatrix;
    // The packed colour holds red in the lowest byte and alpha in the highest: 0x800000FF gives
    // red 255, alpha 128.
    const std::uint32_t color = bone.Color;
    glColor4ub(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF, (color >> 24) & 0xFF);
    glBegin(GL_POINTS);
    // The bone's position is the translation part of its global matrix.
    glVertex3f(global[3][0], global[3][1], global[3][2]);
    glEnd();
    // Only a bone owned by a bone gets a line from its parent.
    if (const auto* parent = dynamic_cast<const TSkeletonBone*>(&bone.Owner())) {
      glBegin(GL_LINES);
      glVertex3f(parent->GlobalMatrix[3][0], parent->GlobalMatrix[3][1], parent->GlobalMatrix[3][2]);
      glVertex3f(global[3][0], global[3][1], global[3][2]);
      glEnd();
    }
    // A bone is itself the list of its children, drawn depth first.
    DrawBones(bone);
  }
}

}  // namespace

void DrawMeshObjects(TMeshObjectList& objects, TRenderContextInfo& rci) {
  // Invisible objects are skipped; each visible one gets a fresh drawer.
  for (TMeshObject& object : objects)
    if (object.Visible) MeshObjectDrawer(object, rci).Draw();
}

void DrawSkeletonOverlay(const TSkeleton& skeleton) {
  // The pop at the end restores depth test, lighting, texturing, point size and colour.
  glPushAttrib(GL_ENABLE_BIT | GL_POINT_BIT | GL_CURRENT_BIT);
  // Without depth testing the bones show through the mesh.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glPointSize(5);
  const TModelPlacement& placement = skeleton.Placement;
  glPushMatrix();
  glTranslatef(placement.Offset.x, placement.Offset.y, placement.Offset.z);
  // The scale applies to bone coordinates first, then the offset: a bone at (1, 0, 0) with scale 2
  // and offset (0, 5, 0) lands at (2, 5, 0).
  glScalef(placement.Scale.x, placement.Scale.y, placement.Scale.z);
  DrawBones(skeleton.RootBones);
  glPopMatrix();
  glPopAttrib();
}

// --- base mesh

void TGLBaseMesh::DoRender(TRenderContextInfo& rci, bool renderSelf, bool renderChildren) {
  if (renderSelf) {
    const TMeshNormalsOrientation orientation = NormalsOrientation();
    assert((orientation == mnoDefault || orientation == mnoInvert) &&
           "TGLBaseMesh::DoRender(): unknown normals orientation");
    // Inverted normals flip the front face for this mesh only; the matching flip below restores
    // it.
    if (orientation == mnoInvert) rci.stateCache->InvertFrontFace();
    // Without materials the geometry is drawn once with no material applied.
    if (rci.ignoreMaterials) {
      RenderGeometry(rci);
    } else {
      RenderGeometryPasses(rci);
    }
    if (orientation != mnoDefault) rci.stateCache->InvertFrontFace();
  }
  if (renderChildren && Count() > 0) RenderChildren(rci);
}

void TGLBaseMesh::RenderGeometryPasses(TRenderContextInfo& rci) {
  // Cleared first so a mesh without its own library does not inherit one left in the context.
  rci.materialLibrary = nullptr;
  if (useMeshMaterials_ && materialLibrary_ != nullptr) {
    // The cache is built lazily here and dropped by StructureChanged().
    if (!materialLibraryCachesPrepared_) PrepareMaterialLibraryCache();
    rci.materialLibrary = materialLibrary_;
  }
  rci.lightmapLibrary = lightmapLibrary_;
  // Textures are prepared only when a list is about to be compiled or the draw is being
  // amalgamated.
  if (rci.amalgamating || (!ListCompiled() && !DrawsDirectly())) PrepareBuildList(rci);
  Material.Apply(rci);
  // The mesh's own material may ask for several passes, each redrawing the geometry.
  do {
    RenderGeometry(rci);
  } while (Material.UnApply(rci));
  // Reset so later objects in the same context see no library.
  rci.materialLibrary = nullptr;
}

void TGLBaseMesh::DrawMeshGeometry(TRenderContextInfo& rci) { DrawMeshObjects(MeshObjects(), rci); }

// Uploading inside glNewList would only record the upload in the list: do it before compiling.
void TGLBaseMesh::PrepareBuildList(TRenderContextInfo& rci) {
  if (rci.materialLibrary == nullptr) return;
  for (TMeshObject& object : MeshObjects())
    for (TFaceGroup& group : object.FaceGroups)
      if (group.MaterialCache != nullptr && group.MaterialCache->Material.Texture.Enabled())
        group.MaterialCache->Material.Texture.Bind();
  // Unbinds the last prepared texture so it does not stay on unit 0.
  glBindTexture(GL_TEXTURE_2D, 0);
}

// --- material caches

void PrepareMaterialCaches(TMeshObjectList& objects, TGLMaterialLibrary* library) {
  for (TMeshObject& object : objects)
    for (TFaceGroup& group : object.FaceGroups)
      group.MaterialCache =
          library != nullptr && !group.MaterialName.empty() ? library->LibMaterialByName(group.MaterialName) : nullptr;
}

void DropMaterialCaches(TMeshObjectList& objects) {
  for (TMeshObject& object : objects)
    for (TFaceGroup& group : object.FaceGroups) group.MaterialCache = nullptr;
}
