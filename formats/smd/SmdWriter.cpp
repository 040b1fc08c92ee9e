// Writing SMD: nodes depth-first, every frame, and the triangles of every skeleton mesh object.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "formats/smd/SMDVectorFile.h"
#include "mesh/MeshErrors.h"
#include "mesh/MeshModel.h"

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

TAffineVector At(const TAffineVectorList& list, int index) {
  return index >= 0 && index < list.Count() ? list[index] : TAffineVector{};
}

bool Finite(const TAffineVector& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A name goes on one line of its own (a material) or inside one (a bone): a line break ends that
// line early, and a NUL ends the text.
bool BreaksLine(const std::string& name) {
  return name.find_first_of(std::string_view("\n\r\0", 3)) != std::string::npos;
}

// The indices a corner of a triangle list writes: the face group's own normal and texture
// indices where it keeps them, else the vertex index.
struct CornerIndices {
  int vertex, normal, texCoord;
};

CornerIndices CornerAt(const TFGVertexIndexList& list, int corner) {
  const int vertex = list.VertexIndices[corner];
  const auto* own = dynamic_cast<const TFGVertexNormalTexIndexList*>(&list);
  const bool ownNormal = own != nullptr && own->NormalIndices.Count() > corner;
  const bool ownTexCoord = own != nullptr && own->TexCoordIndices.Count() > corner;
  return {vertex, ownNormal ? own->NormalIndices[corner] : vertex, ownTexCoord ? own->TexCoordIndices[corner] : vertex};
}

// Calls visit(corner) for each corner of the group's complete triangles, in the order they are
// written.
template <class Visit>
void ForEachWrittenCorner(const TFGVertexIndexList& list, const Visit& visit) {
  for (int first = 0; first + 2 < list.VertexIndices.Count(); first += 3)
    for (int corner = first; corner < first + 3; ++corner) visit(corner);
}

// What the reader needs to read the file back as the same bones, frames and triangles: a mesh
// object to read into, only skeleton mesh objects of triangle lists, bone ids that a frame can
// hold (0 to the bone count - 1), frames no longer than that, every vertex on a bone of the
// skeleton, every corner's indices inside their lists, finite numbers, and names that keep to
// their line. Anything else fails the save, naming the first offender, before a line is written.
class SavableCheck {
 public:
  SavableCheck(TMeshModel& mesh, const std::string& fileName)
      : mesh_(mesh),
        fileName_(fileName),
        bones_(mesh.Skeleton().BoneCount()),
        hasBone_(static_cast<std::size_t>(bones_)) {}

  void Run() {
    if (mesh_.MeshObjects().Empty()) Fail("SMD reads a model back only with its mesh objects; the model has none");
    CheckBones(mesh_.Skeleton().RootBones);
    CheckFrames();
    for (int i = 0; i < mesh_.MeshObjects().Count(); ++i) CheckMeshObject(i);
  }

 private:
  [[noreturn]] void Fail(const std::string& message) const { throw EMeshError(message, fileName_); }
  static std::string MeshObjectName(int index, const TMeshObject& object) {
    return "mesh object " + std::to_string(index) + " (\"" + object.Name + "\")";
  }
  void CheckBones(const TSkeletonBoneList& list);
  void CheckFrames() const;
  void CheckMeshObject(int index);
  void CheckWeights(const std::string& name, const TSkeletonMeshObject& object) const;
  void CheckFaceGroup(const std::string& name, const TSkeletonMeshObject& object, int index) const;
  void CheckNumbers(const std::string& name, const TSkeletonMeshObject& object, const CornerIndices& corner) const;
  void CheckIndex(const std::string& where, const char* what, int index, int count, const char* plural) const;

  TMeshModel& mesh_;
  const std::string& fileName_;
  const int bones_;
  std::vector<bool> hasBone_;  // by id, once CheckBones has run
};

void SavableCheck::CheckBones(const TSkeletonBoneList& list) {
  for (int i = 0; i < list.Count(); ++i) {
    const TSkeletonBone& bone = list[i];
    if (bone.BoneID < 0 || bone.BoneID >= bones_)
      Fail("Bone " + std::to_string(bone.BoneID) + " (\"" + bone.Name + "\") has an id outside 0 to " +
           std::to_string(bones_ - 1) + ", which SMD frames cannot hold");
    if (BreaksLine(bone.Name))
      Fail("Bone " + std::to_string(bone.BoneID) +
           " has a name with a line break or NUL, which an SMD line cannot hold");
    hasBone_[static_cast<std::size_t>(bone.BoneID)] = true;
    CheckBones(bone);
  }
}

void SavableCheck::CheckFrames() const {
  for (int i = 0; i < mesh_.Skeleton().Frames.Count(); ++i) {
    const TSkeletonFrame& frame = mesh_.Skeleton().Frames[i];
    if (frame.Position.Count() > bones_)
      Fail("Frame " + std::to_string(i) + " holds " + std::to_string(frame.Position.Count()) +
           " entries, more than the " + std::to_string(bones_) + " bones of the skeleton");
    for (int j = 0; j < frame.Position.Count(); ++j)
      if (!Finite(frame.Position[j]) || !Finite(At(frame.Rotation, j)))
        Fail("Frame " + std::to_string(i) + " has a position or rotation of bone " + std::to_string(j) +
             " that is not finite");
  }
}

void SavableCheck::CheckMeshObject(int index) {
  const TMeshObject& object = mesh_.MeshObjects()[index];
  const std::string name = MeshObjectName(index, object);
  const auto* skeletal = dynamic_cast<const TSkeletonMeshObject*>(&object);
  if (skeletal == nullptr) Fail("SMD holds skeletal models only; " + name + " has no bones");
  if (object.Mode != mdmFaceGroups && !object.Positions.Empty())
    Fail("SMD holds triangle lists only; " + name + " is not drawn by face groups");
  CheckWeights(name, *skeletal);
  for (int group = 0; group < object.FaceGroups.Count(); ++group) CheckFaceGroup(name, *skeletal, group);
}

void SavableCheck::CheckWeights(const std::string& name, const TSkeletonMeshObject& object) const {
  for (int v = 0; v < object.VerticeBoneWeightCount() && object.BonesPerVertex() > 0; ++v) {
    const std::int32_t bone = object.VerticesBonesWeights(v, 0).BoneID;
    if (bone < 0 || bone >= bones_ || !hasBone_[static_cast<std::size_t>(bone)])
      Fail("Vertex " + std::to_string(v) + " of " + name + " is bound to bone " + std::to_string(bone) +
           ", which the skeleton does not have");
  }
}

void SavableCheck::CheckFaceGroup(const std::string& name, const TSkeletonMeshObject& object, int index) const {
  const auto* list = dynamic_cast<const TFGVertexIndexList*>(&object.FaceGroups[index]);
  if (list == nullptr || list->Mode != fgpTriangles)
    Fail("SMD holds triangle lists only; " + name + " has another kind of face group");
  if (list->VertexIndices.Count() < 3) return;
  const std::string group = std::to_string(index) + " of " + name;
  if (list->MaterialName == "end")
    Fail("Face group " + group + " has the material name \"end\", which would end the triangles");
  if (BreaksLine(list->MaterialName))
    Fail("Face group " + group + " has a material name with a line break or NUL, which an SMD line cannot hold");
  ForEachWrittenCorner(*list, [&](int corner) {
    const CornerIndices at = CornerAt(*list, corner);
    const std::string where = "Corner " + std::to_string(corner) + " of face group " + group;
    const int vertices = object.BonesPerVertex() > 0
                             ? std::min(object.Positions.Count(), object.VerticeBoneWeightCount())
                             : object.Positions.Count();
    CheckIndex(where, "vertex", at.vertex, vertices, "vertices");
    CheckIndex(where, "normal", at.normal, object.Normals.Count(), "normals");
    CheckIndex(where, "texture coordinate", at.texCoord, object.TexCoords.Count(), "texture coordinates");
    CheckNumbers(name, object, at);
  });
}

void SavableCheck::CheckNumbers(const std::string& name, const TSkeletonMeshObject& object,
                                const CornerIndices& corner) const {
  const std::string vertex = "Vertex " + std::to_string(corner.vertex) + " of " + name;
  if (!Finite(object.Positions[corner.vertex])) Fail(vertex + " has a position that is not finite");
  if (!Finite(object.Normals[corner.normal])) Fail(vertex + " has a normal that is not finite");
  if (!Finite(object.TexCoords[corner.texCoord]))
    Fail("Texture coordinate " + std::to_string(corner.texCoord) + " of " + name + " is not finite");
}

void SavableCheck::CheckIndex(const std::string& where, const char* what, int index, int count,
                              const char* plural) const {
  if (index < 0 || index >= count)
    Fail(where + " names " + what + " " + std::to_string(index) + ", beyond its " + std::to_string(count) + " " +
         plural);
}

class SmdWriter {
 public:
  SmdWriter(TMeshModel& mesh, std::ostream& out) : mesh_(mesh), out_(out) {}
  void Write();

 private:
  void WriteBones(const TSkeletonBoneList& list, std::int32_t parentID);
  void WriteFrames();
  void WriteTriangles(const TSkeletonMeshObject& object);
  void WriteCorner(const TSkeletonMeshObject& object, const CornerIndices& corner);

  TMeshModel& mesh_;
  std::ostream& out_;
};

void SmdWriter::Write() {
  out_ << "version 1\nnodes\n";
  WriteBones(mesh_.Skeleton().RootBones, -1);
  out_ << "end\n";
  WriteFrames();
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
  if (mesh_.Skeleton().Frames.Empty()) {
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
    const auto& list = dynamic_cast<const TFGVertexIndexList&>(group);
    ForEachWrittenCorner(list, [&](int corner) {
      if (corner % 3 == 0) out_ << group.MaterialName << '\n';
      WriteCorner(object, CornerAt(list, corner));
    });
  }
}

// Bone 0 stands for a vertex of an object without weights, which the reader binds to bone 0.
void SmdWriter::WriteCorner(const TSkeletonMeshObject& object, const CornerIndices& corner) {
  const std::int32_t bone = object.BonesPerVertex() > 0 ? object.VerticesBonesWeights(corner.vertex, 0).BoneID : 0;
  const TAffineVector p = object.Positions[corner.vertex];
  const TAffineVector n = object.Normals[corner.normal];
  const TAffineVector t = object.TexCoords[corner.texCoord];
  out_ << NumberLine("%3d %.4f %.4f %.4f %.4f %.4f %.4f %.4f %.4f", bone, p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y)
       << '\n';
}

}  // namespace

void TGLSMDVectorFile::WriteModel(std::ostream& stream) {
  SavableCheck(Owner(), SourceName()).Run();
  SmdWriter(Owner(), stream).Write();
}
