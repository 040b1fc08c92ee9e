// Building a mesh record from a named object's triangle-object chunk.
#include "formats/3ds/File3DS.h"

namespace {

using namespace chunk3ds;

// A named object counts as a mesh when a triangle-object chunk lies anywhere in its subtree, not
// only among its direct children.
bool IsMeshEntry(const TNameEntry3DS& entry) { return SearchSubtree(entry.chunk, kTriangleObject) != nullptr; }

// The first material-group chunk found under the face list, then each later sibling with that id,
// is decoded into a new entry appended in file order.
void ReadMaterialGroups(TFile3DS& file, TChunkNode3DS& faceList, TMesh3DS& mesh) {
  for (TChunkNode3DS* group = SearchSubtree(&faceList, kMshMatGroup); group;
       group = SearchSiblings(group->next, kMshMatGroup)) {
    file.TakePayload(*group, mesh.materialGroups.emplace_back());
  }
}

// The face list's own data gives the faces, and its children give material groups, smoothing masks
// and box-map names; with no children those stay empty and useBoxMap stays false.
void ReadFaceList(TFile3DS& file, TChunkNode3DS& faceList, TMesh3DS& mesh) {
  file.TakePayload(faceList, mesh.faces);
  if (!faceList.children) return;
  ReadMaterialGroups(file, faceList, mesh);
  if (TChunkNode3DS* smoothing = SearchSiblings(faceList.children, kSmoothGroup)) {
    TSmoothGroups3DS groups;
    file.TakePayload(*smoothing, groups);
    // Only the masks are kept; the decoded count is dropped because the vector's size already
    // gives it.
    mesh.smoothingMasks = std::move(groups.masks);
  }
  if (TChunkNode3DS* boxMap = SearchSiblings(faceList.children, kMshBoxMap)) {
    file.TakePayload(*boxMap, mesh.boxMapNames);
    mesh.useBoxMap = true;
  }
}

// Each known child id fills one field of mesh, and children with other ids are skipped.
void ReadTriangleObjectChild(TFile3DS& file, TChunkNode3DS& child, TMesh3DS& mesh) {
  switch (child.id) {
    case kPointArray: return file.TakePayload(child, mesh.vertices);
    case kPointFlagArray: return file.TakePayload(child, mesh.vertexFlags);
    case kTexVerts: return file.TakePayload(child, mesh.textureVertices);
    case kMeshMatrix: return file.TakePayload(child, mesh.localMatrix);
    case kMeshColor: return file.TakePayload(child, mesh.colorIndex);
    case kMeshTextureInfo:
      // Set before decoding, so it is already true if the decode throws.
      mesh.useMapInfo = true;
      return file.TakePayload(child, mesh.mapInfo);
    case kProcName: return file.TakePayload(child, mesh.procName);
    case kProcData: return file.TakePayload(child, mesh.procData);
    case kFaceArray: return ReadFaceList(file, child, mesh);
    default: return;
  }
}

void ReadObjectFlags(TChunkNode3DS& object, TMesh3DS& mesh) {
  TChunkNode3DS* first = object.children;
  // A found chunk pointer converts to true, so each flag is true exactly when a chunk with that id
  // is a direct child of the object.
  mesh.isHidden = SearchSiblings(first, kObjHidden);
  mesh.isVisLofter = SearchSiblings(first, kObjVisLofter);
  mesh.isNoCast = SearchSiblings(first, kObjDoesntCast);
  mesh.isMatte = SearchSiblings(first, kObjMatte);
  mesh.isFast = SearchSiblings(first, kObjFast);
  mesh.isFrozen = SearchSiblings(first, kObjFrozen);
  mesh.isNoRcvShad = SearchSiblings(first, kObjDontRcvShadow);
  mesh.useProc = SearchSiblings(first, kObjProcedural);
}

}  // namespace

// Keeps the name list's order and holds only objects with a triangle object.
std::vector<TChunkNode3DS*> MeshObjects(TFile3DS& file) {
  std::vector<TChunkNode3DS*> objects;
  for (const TNameEntry3DS& entry : NamedObjects(file)) {
    if (IsMeshEntry(entry)) objects.push_back(entry.chunk);
  }
  return objects;
}

// Throws kNotCreated without a root, kWrongKind unless the root is a 3DS or project magic chunk,
// and kNotMeshObject unless a triangle object is a direct child of object.
void BuildMeshRecord(TFile3DS& file, TChunkNode3DS& object, TMesh3DS& mesh) {
  const TChunkNode3DS* root = file.Database().root;
  if (!root) throw E3DSError(errors3ds::kNotCreated);
  if (root->id != kM3DMagic && root->id != kCMagic) throw E3DSError(errors3ds::kWrongKind, root->position);
  TChunkNode3DS* triangles = SearchSiblings(object.children, kTriangleObject);
  if (!triangles) throw E3DSError(errors3ds::kNotMeshObject, object.position);
  // Reset only after the checks pass, so a throw above leaves mesh as it was, and no field of an
  // earlier record survives into this one.
  mesh = TMesh3DS{};
  // The name stays empty when the object's payload does not decode as a string.
  if (const std::string* name = file.ReadPayloadAs<std::string>(object)) mesh.name = *name;
  for (TChunkNode3DS* child = triangles->children; child; child = child->next) {
    ReadTriangleObjectChild(file, *child, mesh);
  }
  ReadObjectFlags(object, mesh);
}
