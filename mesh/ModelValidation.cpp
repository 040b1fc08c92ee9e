// The validation pass: per mesh object its lists, face groups, weights and numbers, then the
// skeleton's frames.
#include "mesh/ModelValidation.h"

#include <cmath>
#include <cstdio>
#include <unordered_set>

#include "mesh/MeshModel.h"

namespace {

// Builds the place label of a report, e.g. Named("mesh object", 2, "Hull") gives mesh object 2
// ("Hull").
std::string Named(const std::string& kind, int index, const std::string& name) {
  return kind + " " + std::to_string(index) + " (\"" + name + "\")";
}

// Uses %g, so whole and short numbers stay short: (1, 0.5, 0) rather than fixed six-digit
// decimals.
std::string VectorText(const TAffineVector& v) {
  char text[128];
  std::snprintf(text, sizeof text, "(%g, %g, %g)", v.x, v.y, v.z);
  return text;
}

// NaN and either infinity in any component make the vector fail.
bool Finite(const TAffineVector& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Whether the group reads texture coordinates by vertex index, as vertex arrays do; a group
// without corners reads none.
bool TakesTexCoordsByVertex(const TFaceGroup& group) {
  if (const auto* list = dynamic_cast<const TFGVertexIndexList*>(&group);
      list != nullptr && list->VertexIndices.Empty())
    return false;
  // Corner lists read texture coordinates through their own indices; only when that list is empty
  // do the vertex indices serve for them.
  if (const auto* corners = dynamic_cast<const TFGVertexNormalTexIndexList*>(&group))
    return corners->TexCoordIndices.Empty();
  // A texture-coordinate list carries its own coordinates; every other kind of group is taken to
  // read by vertex index.
  return dynamic_cast<const TFGIndexTexCoordList*>(&group) == nullptr;
}

bool TakesTexCoordsByVertex(const TMeshObject& object) {
  // Outside face-group mode the object is drawn straight from its vertex arrays, so coordinates
  // always go by vertex.
  if (object.Mode != mdmFaceGroups) return true;
  // A single group that reads by vertex is enough to require one coordinate per position.
  for (const TFaceGroup& group : object.FaceGroups)
    if (TakesTexCoordsByVertex(group)) return true;
  return false;
}

// Walks the bone tree depth first: each bone is itself passed as a bone list, so its children's
// IDs are collected too.
void CollectBoneIDs(const TSkeletonBoneList& list, std::unordered_set<std::int32_t>& ids) {
  for (int i = 0; i < list.Count(); ++i) {
    ids.insert(list[i].BoneID);
    CollectBoneIDs(list[i], ids);
  }
}

// Holds the model, the requested checks and the findings; Run checks every mesh object in list
// order, then every skeleton frame, and reports in the order problems are met.
class Validation {
 public:
  Validation(const TMeshModel& mesh, TModelChecks checks) : mesh_(mesh), checks_(checks) {
    // Gathering the bone IDs up front lets CheckWeights test each pair with one set lookup instead
    // of a walk of the tree.
    CollectBoneIDs(mesh.Skeleton().RootBones, boneIDs_);
  }

  std::vector<TModelFinding> Run() {
    for (int i = 0; i < mesh_.MeshObjects().Count(); ++i) CheckMeshObject(i);
    for (int i = 0; i < mesh_.Skeleton().Frames.Count(); ++i) CheckFrame(i);
    // Moves the findings out, so one Validation serves one Run, as ValidateModel uses it.
    return std::move(findings_);
  }

 private:
  // checks_ is a bit set; the check runs when its bit is among the requested ones.
  bool Checks(TModelCheck check) const { return (checks_ & check) != 0; }
  void Report(const std::string& place, const std::string& problem) { findings_.push_back({place, problem}); }
  void CheckMeshObject(int index);
  void CheckListCounts(const std::string& place, const TMeshObject& object);
  void CheckFaceGroup(const std::string& place, const TMeshObject& object, const TFaceGroup& group);
  void CheckCornerLists(const std::string& place, const TMeshObject& object, const TFGVertexNormalTexIndexList& list);
  void CheckIndices(const std::string& place, const TIntegerList& indices, const char* what, int count,
                    const char* plural);
  void CheckWeights(const std::string& place, const TSkeletonMeshObject& object);
  void CheckNormals(const std::string& place, const TMeshObject& object);
  void CheckNumbers(const std::string& place, const TMeshObject& object);
  void CheckFrame(int index);

  const TMeshModel& mesh_;
  const TModelChecks checks_;
  std::unordered_set<std::int32_t> boneIDs_;
  std::vector<TModelFinding> findings_;
};

void Validation::CheckMeshObject(int index) {
  const TMeshObject& object = mesh_.MeshObjects()[index];
  const std::string place = Named("mesh object", index, object.Name);
  if (Checks(mcStructure)) {
    CheckListCounts(place, object);
    for (int group = 0; group < object.FaceGroups.Count(); ++group)
      CheckFaceGroup(place + ", face group " + std::to_string(group), object, object.FaceGroups[group]);
    // Only skeletal objects, found by their dynamic type, have a weight table to check.
    if (const auto* skeletal = dynamic_cast<const TSkeletonMeshObject*>(&object)) CheckWeights(place, *skeletal);
  }
  if (Checks(mcUnitNormals)) CheckNormals(place, object);
  if (Checks(mcFiniteNumbers)) CheckNumbers(place, object);
}

void Validation::CheckListCounts(const std::string& place, const TMeshObject& object) {
  const int positions = object.Positions.Count();
  if (object.Normals.Count() != positions)
    Report(place, "normals and positions differ in count (" + std::to_string(object.Normals.Count()) + " and " +
                      std::to_string(positions) + ")");
  const int texCoords = object.TexCoords.Count();
  // A count mismatch only matters when something reads coordinates by vertex: 4 coordinates for 8
  // positions pass when every face group has its own texture indices.
  if (texCoords != 0 && texCoords != positions && TakesTexCoordsByVertex(object))
    Report(place, "texture coordinates are neither none nor one per position (" + std::to_string(texCoords) + " for " +
                      std::to_string(positions) + " positions)");
  const int lightMap = object.LightMapTexCoords.Count();
  // Lightmap coordinates are compared with the texture coordinates, not the positions.
  if (lightMap != 0 && lightMap != texCoords)
    Report(place, "lightmap coordinates are neither none nor one per texture coordinate (" + std::to_string(lightMap) +
                      " for " + std::to_string(texCoords) + ")");
}

void Validation::CheckFaceGroup(const std::string& place, const TMeshObject& object, const TFaceGroup& group) {
  const auto* list = dynamic_cast<const TFGVertexIndexList*>(&group);
  // A group of any other kind is reported once and not examined further.
  if (list == nullptr) return Report(place, "a face group of another kind than an index list");
  const int corners = list->VertexIndices.Count();
  // Only plain and flat triangle lists need whole triangles: 7 corners leaves 7 % 3 = 1 and is
  // reported; strips, fans and quads are not counted here.
  if ((list->Mode == fgpTriangles || list->Mode == fgpFlatTriangles) && corners % 3 != 0)
    Report(place, "a triangle list of " + std::to_string(corners) + " corners, which are not whole triangles");
  CheckIndices(place, list->VertexIndices, "vertex", object.Positions.Count(), "positions");
  if (const auto* cornerLists = dynamic_cast<const TFGVertexNormalTexIndexList*>(list))
    CheckCornerLists(place, object, *cornerLists);
}

// Each list of indices is empty (the vertex indices serve) or has an entry per corner.
void Validation::CheckCornerLists(const std::string& place, const TMeshObject& object,
                                  const TFGVertexNormalTexIndexList& list) {
  const int corners = list.VertexIndices.Count();
  // A table of both corner lists lets the normal and texture indices go through the same count and
  // range checks.
  const struct {
    const TIntegerList& indices;
    const char* what;
    int count;
    const char* plural;
  } lists[] = {{list.NormalIndices, "normal", object.Normals.Count(), "normals"},
               {list.TexCoordIndices, "texture coordinate", object.TexCoords.Count(), "texture coordinates"}};
  for (const auto& indices : lists) {
    // An empty list passes the count check, and CheckIndices finds nothing in it.
    if (!indices.indices.Empty() && indices.indices.Count() != corners)
      Report(place, std::string(indices.what) + " indices and vertex indices differ in count (" +
                        std::to_string(indices.indices.Count()) + " and " + std::to_string(corners) + ")");
    CheckIndices(place, indices.indices, indices.what, indices.count, indices.plural);
  }
}

void Validation::CheckIndices(const std::string& place, const TIntegerList& indices, const char* what, int count,
                              const char* plural) {
  // Each entry out of range is reported on its own with its corner, e.g. index 5 against 5
  // positions gives "vertex index 5 outside the 5 positions".
  for (int corner = 0; corner < indices.Count(); ++corner)
    if (indices[corner] < 0 || indices[corner] >= count)
      Report(place + ", corner " + std::to_string(corner), std::string(what) + " index " +
                                                               std::to_string(indices[corner]) + " outside the " +
                                                               std::to_string(count) + " " + plural);
}

void Validation::CheckWeights(const std::string& place, const TSkeletonMeshObject& object) {
  // The weight table needs a row per position; a mismatch is reported, yet the rows present are
  // still checked below.
  if (object.VerticeBoneWeightCount() != object.Positions.Count())
    Report(place, "bone weights and positions differ in count (" + std::to_string(object.VerticeBoneWeightCount()) +
                      " and " + std::to_string(object.Positions.Count()) + ")");
  // Every slot of every row is checked whatever its weight, so a slot of weight zero must still
  // name a bone the skeleton has.
  for (int v = 0; v < object.VerticeBoneWeightCount(); ++v)
    for (int slot = 0; slot < object.BonesPerVertex(); ++slot) {
      const std::int32_t bone = object.VerticesBonesWeights(v, slot).BoneID;
      if (boneIDs_.count(bone) == 0)
        Report(place + ", vertex " + std::to_string(v) + ", weight " + std::to_string(slot),
               "bound to bone " + std::to_string(bone) + ", which the skeleton does not have");
    }
}

void Validation::CheckNormals(const std::string& place, const TMeshObject& object) {
  for (int i = 0; i < object.Normals.Count(); ++i) {
    const TAffineVector& n = object.Normals[i];
    const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // A zero normal is accepted; otherwise the length may stray from 1 by at most 1e-3, so (0, 0,
    // 1.0005) passes and (0, 0, 1.01) is reported. A NaN component fails Finite before the length
    // comparison matters.
    if (!Finite(n) || (length != 0 && std::fabs(length - 1) > 1e-3f))
      Report(place + ", normal " + std::to_string(i), "normal " + VectorText(n) + " is neither a unit vector nor zero");
  }
}

void Validation::CheckNumbers(const std::string& place, const TMeshObject& object) {
  // Normals are not tested here; CheckNormals already reports non-finite normals under
  // mcUnitNormals.
  for (int i = 0; i < object.Positions.Count(); ++i)
    if (!Finite(object.Positions[i]))
      Report(place + ", position " + std::to_string(i),
             "position " + VectorText(object.Positions[i]) + " is not finite");
  for (int i = 0; i < object.TexCoords.Count(); ++i)
    if (!Finite(object.TexCoords[i]))
      Report(place + ", texture coordinate " + std::to_string(i),
             "texture coordinate " + VectorText(object.TexCoords[i]) + " is not finite");
}

void Validation::CheckFrame(int index) {
  const TSkeletonFrame& frame = mesh_.Skeleton().Frames[index];
  const std::string place = Named("frame", index, frame.Name);
  // The rotation count comes from the list that matches the frame's rotation kind.
  const bool euler = frame.RotationKind == frkEulerAngles;
  const int rotations = euler ? frame.Rotation.Count() : frame.Quaternion.Count();
  if (Checks(mcStructure) && rotations != frame.Position.Count())
    Report(place, "positions and rotations differ in count (" + std::to_string(frame.Position.Count()) + " and " +
                      std::to_string(rotations) + ")");
  // The count check above runs under mcStructure alone; finiteness needs its own bit.
  if (!Checks(mcFiniteNumbers)) return;
  for (int bone = 0; bone < frame.Position.Count(); ++bone) {
    // Positions drive the loop; quaternions are not tested, and Euler rotations beyond the end of
    // the rotation list are skipped so the index stays in range when the counts differ.
    const bool finiteRotation = !euler || bone >= frame.Rotation.Count() || Finite(frame.Rotation[bone]);
    if (!Finite(frame.Position[bone]) || !finiteRotation)
      Report(place + ", bone " + std::to_string(bone), "position or rotation is not finite");
  }
}

}  // namespace

// Runs the selected checks on the model and returns every finding, empty when nothing is wrong.
std::vector<TModelFinding> ValidateModel(const TMeshModel& mesh, TModelChecks checks) {
  return Validation(mesh, checks).Run();
}

// Joins the findings' texts with "; " between them, e.g. two findings give "A; B"; no findings
// give an empty string.
std::string FindingsText(const std::vector<TModelFinding>& findings) {
  std::string text;
  for (const TModelFinding& finding : findings) text += (text.empty() ? "" : "; ") + finding.Text();
  return text;
}
