/*
 * Checks a loaded model against structural rules and returns the first one broken as text, or ""
 * when none is. Each face group's indices must lie inside the object's position, normal and
 * texture lists. Skeletal objects need one weight and one normal per position, and each vertex's
 * first weight must name an existing bone. Every skeleton frame needs equal position and rotation
 * counts. ReadAndPose loads or adds SMD text to an actor, poses each frame and turns an EMeshError
 * into its message.
 */
#include "tests/formats/smd/ModelInvariants.h"

#include <sstream>

#include "formats/RegisterMeshFormats.h"
#include "mesh/GLActor.h"
#include "mesh/MeshErrors.h"

namespace {

bool Inside(const TIntegerList& indices, int count) {
  for (std::int32_t index : indices)
    if (index < 0 || index >= count) return false;
  return true;
}

std::string FaceGroupProblem(const TMeshObject& object, const TFaceGroup& group) {
  // Only vertex-index lists and the subclass with normal and texture lists are known. A plain
  // vertex-index list passes once its positions check out.
  const auto* list = dynamic_cast<const TFGVertexIndexList*>(&group);
  if (list == nullptr) return "unknown face group kind";
  if (!Inside(list->VertexIndices, object.Positions.Count())) return "vertex index outside positions";
  const auto* corners = dynamic_cast<const TFGVertexNormalTexIndexList*>(list);
  if (corners == nullptr) return "";
  if (!Inside(corners->NormalIndices, object.Normals.Count())) return "normal index outside normals";
  if (!Inside(corners->TexCoordIndices, object.TexCoords.Count())) return "texture index outside texture coordinates";
  if (corners->NormalIndices.Count() != list->VertexIndices.Count()) return "corner lists of different lengths";
  return "";
}

std::string SkeletalProblem(TGLBaseMesh& mesh, const TSkeletonMeshObject& object) {
  if (object.VerticeBoneWeightCount() != object.Positions.Count()) return "weights and positions differ in count";
  if (object.Normals.Count() != object.Positions.Count()) return "normals and positions differ in count";
  // Only each vertex's first weight is looked up, by id, under the skeleton's root bones.
  for (int v = 0; v < object.VerticeBoneWeightCount(); ++v)
    if (mesh.Skeleton().RootBones.BoneByID(object.VerticesBonesWeights(v, 0).BoneID) == nullptr)
      return "vertex bound to a missing bone";
  return "";
}

}  // namespace

std::string ModelProblem(TGLBaseMesh& mesh) {
  for (const TMeshObject& object : mesh.MeshObjects()) {
    for (const TFaceGroup& group : object.FaceGroups)
      if (std::string problem = FaceGroupProblem(object, group); !problem.empty()) return problem;
    if (const auto* skeletal = dynamic_cast<const TSkeletonMeshObject*>(&object))
      if (std::string problem = SkeletalProblem(mesh, *skeletal); !problem.empty()) return problem;
  }
  for (const TSkeletonFrame& frame : mesh.Skeleton().Frames)
    if (frame.Position.Count() != frame.Rotation.Count()) return "frame lists differ in count";
  return "";
}

std::string ReadAndPose(TGLActor& actor, const std::string& data, bool add) {
  RegisterMeshFormats();
  try {
    std::istringstream stream(data);
    if (add) {
      actor.AddMeshStream("sweep.smd", stream);
    } else {
      actor.LoadMeshStream("sweep.smd", stream);
    }
    // Each frame is made current before posing, so every frame the load produced is posed once.
    // Nothing is posed when the load raised.
    for (const TSkeletonFrame& frame : actor.Skeleton().Frames) {
      actor.Skeleton().SetCurrentFrame(frame);
      actor.Skeleton().PoseMeshes(true);
    }
  } catch (const EMeshError& error) {
    return error.what();
  }
  return "";
}
