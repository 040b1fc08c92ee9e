// Writing SMD: nodes depth-first, every frame, and the triangles of every skeleton mesh object.
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "formats/smd/SMDVectorFile.h"
#include "mesh/GLBaseMesh.h"
#include "mesh/MeshErrors.h"

namespace {

// printf into a string, then every comma to a point: a locale with a decimal comma must not
// leak into the file.
std::string NumberLine(const char* format, ...) {
  char buffer[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  std::string line(buffer);
  for (char& c : line)
    if (c == ',') c = '.';
  return line;
}

// Quotes inside a name are doubled, which the reader turns back into one.
std::string Quoted(const std::string& name) {
  std::string quoted = "\"";
  for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

void CheckBoneIDs(const TSkeletonBoneList& list, int bones, const std::string& fileName) {
  for (int i = 0; i < list.Count(); ++i) {
    const TSkeletonBone& bone = list[i];
    if (bone.BoneID < 0 || bone.BoneID >= bones)
      throw EMeshError("Bone " + std::to_string(bone.BoneID) + " (\"" + bone.Name + "\") has an id outside 0 to " +
                           std::to_string(bones - 1) + ", which SMD frames cannot hold",
                       fileName);
    CheckBoneIDs(bone, bones, fileName);
  }
}

// After CheckBoneIDs: every id indexes has.
void MarkBoneIDs(const TSkeletonBoneList& list, std::vector<bool>& has) {
  for (int i = 0; i < list.Count(); ++i) {
    has[static_cast<std::size_t>(list[i].BoneID)] = true;
    MarkBoneIDs(list[i], has);
  }
}

TAffineVector At(const TAffineVectorList& list, int index) {
  return index >= 0 && index < list.Count() ? list[index] : TAffineVector{};
}

std::string MeshObjectName(int index, const TMeshObject& object) {
  return "mesh object " + std::to_string(index) + " (\"" + object.Name + "\")";
}

// What the reader needs to read the file back as the same triangles and bones: only skeleton
// mesh objects of triangle lists, every vertex on a bone of the skeleton, and bone ids that a
// frame can hold (0 to the bone count - 1). Anything else fails the save before a line is written.
void CheckSavable(TGLBaseMesh& mesh, const std::string& fileName) {
  const TSkeleton& skeleton = mesh.Skeleton();
  const int bones = skeleton.BoneCount();
  CheckBoneIDs(skeleton.RootBones, bones, fileName);
  std::vector<bool> hasBone(static_cast<std::size_t>(bones));
  MarkBoneIDs(skeleton.RootBones, hasBone);
  for (int i = 0; i < mesh.MeshObjects().Count(); ++i) {
    const TMeshObject& object = mesh.MeshObjects()[i];
    const auto* skeletal = dynamic_cast<const TSkeletonMeshObject*>(&object);
    if (skeletal == nullptr)
      throw EMeshError("SMD holds skeletal models only; " + MeshObjectName(i, object) + " has no bones", fileName);
    if (object.Mode != mdmFaceGroups && !object.Positions.Empty())
      throw EMeshError("SMD holds triangle lists only; " + MeshObjectName(i, object) + " is not drawn by face groups",
                       fileName);
    for (const TFaceGroup& group : object.FaceGroups) {
      const auto* list = dynamic_cast<const TFGVertexIndexList*>(&group);
      if (list == nullptr || list->Mode != fgpTriangles)
        throw EMeshError("SMD holds triangle lists only; " + MeshObjectName(i, object) + " has another kind of face group",
                         fileName);
    }
    for (int v = 0; v < skeletal->VerticeBoneWeightCount() && skeletal->BonesPerVertex() > 0; ++v) {
      const std::int32_t bone = skeletal->VerticesBonesWeights(v, 0).BoneID;
      if (bone < 0 || bone >= bones || !hasBone[static_cast<std::size_t>(bone)])
        throw EMeshError("Vertex " + std::to_string(v) + " of " + MeshObjectName(i, object) + " is bound to bone " +
                             std::to_string(bone) + ", which the skeleton does not have",
                         fileName);
    }
  }
}

class SmdWriter {
 public:
  SmdWriter(TGLBaseMesh& mesh, std::ostream& out) : mesh_(mesh), out_(out) {}
  void Write();

 private:
  void WriteBones(const TSkeletonBoneList& list, std::int32_t parentID);
  void WriteFrames();
  void WriteTriangles(const TSkeletonMeshObject& object);
  void WriteCorner(const TSkeletonMeshObject& object, int vertex, int normal, int texCoord);

  TGLBaseMesh& mesh_;
  std::ostream& out_;
};

void SmdWriter::Write() {
  out_ << "version 1\nnodes\n";
  WriteBones(mesh_.Skeleton().RootBones, -1);
  out_ << "end\n";
  WriteFrames();
  if (mesh_.MeshObjects().Empty()) return;
  out_ << "triangles\n";
  for (const TMeshObject& object : mesh_.MeshObjects())
    if (const auto* skeletal = dynamic_cast<const TSkeletonMeshObject*>(&object)) WriteTriangles(*skeletal);
  out_ << "end\n";
}

void SmdWriter::WriteBones(const TSkeletonBoneList& list, std::int32_t parentID) {
  for (int i = 0; i < list.Count(); ++i) {
    const TSkeletonBone& bone = list[i];
    out_ << NumberLine("%3d ", bone.BoneID) << Quoted(bone.Name) << NumberLine(" %3d", parentID) << '\n';
    WriteBones(bone, bone.BoneID);
  }
}

// The reader wants the section even when it is empty, and a model needs a frame: without one of
// its own it gets every bone at rest, which leaves the vertices where they are.
void SmdWriter::WriteFrames() {
  out_ << "skeleton\n";
  if (mesh_.Skeleton().Frames.Empty() && !mesh_.MeshObjects().Empty()) {
    out_ << "time 0\n";
    for (int j = 0; j < mesh_.Skeleton().BoneCount(); ++j)
      out_ << NumberLine("%3d %.6f %.6f %.6f %.6f %.6f %.6f", j, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0) << '\n';
  }
  for (int i = 0; i < mesh_.Skeleton().Frames.Count(); ++i) {
    const TSkeletonFrame& frame = mesh_.Skeleton().Frames[i];
    out_ << "time " << i << '\n';
    for (int j = 0; j < frame.Position.Count(); ++j) {
      const TAffineVector p = frame.Position[j];
      const TAffineVector r = At(frame.Rotation, j);
      out_ << NumberLine("%3d %.6f %.6f %.6f %.6f %.6f %.6f", j, p.x, p.y, p.z, r.x, r.y, r.z) << '\n';
    }
  }
  out_ << "end\n";
}

void SmdWriter::WriteTriangles(const TSkeletonMeshObject& object) {
  for (const TFaceGroup& group : object.FaceGroups) {
    const auto& indexList = dynamic_cast<const TFGVertexIndexList&>(group);
    const auto* cornerList = dynamic_cast<const TFGVertexNormalTexIndexList*>(&indexList);
    const TIntegerList& vertices = indexList.VertexIndices;
    for (int first = 0; first + 2 < vertices.Count(); first += 3) {
      out_ << group.MaterialName << '\n';
      for (int c = first; c < first + 3; ++c) {
        const bool normalsOwn = cornerList != nullptr && cornerList->NormalIndices.Count() > c;
        const bool texOwn = cornerList != nullptr && cornerList->TexCoordIndices.Count() > c;
        WriteCorner(object, vertices[c], normalsOwn ? cornerList->NormalIndices[c] : vertices[c],
                    texOwn ? cornerList->TexCoordIndices[c] : vertices[c]);
      }
    }
  }
}

void SmdWriter::WriteCorner(const TSkeletonMeshObject& object, int vertex, int normal, int texCoord) {
  const bool weighted = vertex >= 0 && vertex < object.VerticeBoneWeightCount() && object.BonesPerVertex() > 0;
  const std::int32_t bone = weighted ? object.VerticesBonesWeights(vertex, 0).BoneID : 0;
  const TAffineVector p = At(object.Positions, vertex);
  const TAffineVector n = At(object.Normals, normal);
  const TAffineVector t = At(object.TexCoords, texCoord);
  out_ << NumberLine("%3d %.4f %.4f %.4f %.4f %.4f %.4f %.4f %.4f", bone, p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y)
       << '\n';
}

}  // namespace

void TGLSMDVectorFile::WriteModel(std::ostream& stream) {
  CheckSavable(Owner(), SourceName());
  SmdWriter(Owner(), stream).Write();
}
