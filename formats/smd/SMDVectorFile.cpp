// Reading SMD: header, nodes, skeleton frames, triangles. Each section reader takes the line
// index where its section starts and returns the index of the line that ends it.
#include "formats/smd/SMDVectorFile.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <unordered_map>

#include "formats/smd/SmdText.h"
#include "mesh/GLActor.h"
#include "mesh/MeshErrors.h"
#include "platform/scene/GLMaterial.h"
#include "platform/scene/GLTextureFile.h"

namespace {

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

int Depth(const TSkeletonBone& bone) {
  int depth = 1;
  for (const TSkeletonBoneList* list = &bone.Owner(); const auto* parent = dynamic_cast<const TSkeletonBone*>(list);
       list = &parent->Owner())
    ++depth;
  return depth;
}

// What a corner line of the triangles section gives.
struct Corner {
  std::int32_t bone = 0;
  TAffineVector position, normal, texCoord;
};

// A corner line of plain fields: bone, position, normal, texture coordinates, and on lines of 12
// fields or more the first link's bone in field 10, which then binds the vertex.
bool ReadPlainCorner(SmdPlainLine line, Corner& corner) {
  float reals[8];
  if (!line.Integer(corner.bone) || !line.Reals(reals)) return false;
  corner.position = {reals[0], reals[1], reals[2]};
  corner.normal = {reals[3], reals[4], reals[5]};
  corner.texCoord = {reals[6], reals[7], 0};
  if (line.AtEnd()) return true;
  if (!line.Skip()) return false;
  if (line.AtEnd()) return true;
  SmdPlainLine linkBone = line;
  if (!line.Skip()) return false;
  // Whatever stands next, even a lone comma, makes a twelfth field.
  return line.AtEnd() || linkBone.Integer(corner.bone);
}

// A frame line of plain fields: bone id, position, rotation; later fields are not read.
bool ReadPlainBonePose(SmdPlainLine line, std::int32_t& id, TAffineVector& position, TAffineVector& rotation) {
  float reals[6];
  if (!line.Integer(id) || !line.Reals(reals)) return false;
  position = {reals[0], reals[1], reals[2]};
  rotation = {reals[3], reals[4], reals[5]};
  return true;
}

class SmdReader {
 public:
  SmdReader(TVectorFile& file, SmdLines& lines)
      : file_(file), mesh_(file.Owner()), skeleton_(mesh_.Skeleton()), lines_(lines) {}

  void Read();

 private:
  TSkeletonMeshObject& TargetMeshObject();
  int ReadNodes(int r);
  void AddNode(int r);
  int SkipNodes(int r);
  int ReadFrames(int r);
  int ReadFrame(int r);
  void AddAnimation(int firstFrame);
  int ReadTriangles(int r, TSkeletonMeshObject& object);
  void ReadCorner(int r, TSkeletonMeshObject& object, TFGVertexNormalTexIndexList& group);
  void ReadCornerFields(int r, Corner& corner);
  void ReadBonePoseFields(int r, std::int32_t& id, TAffineVector& position, TAffineVector& rotation);
  void AddTextureMaterial(const std::string& name);
  void PoseAfterTriangles(int skeletonLine, TSkeletonMeshObject& object);

  TVectorFile& file_;
  TGLBaseMesh& mesh_;
  TSkeleton& skeleton_;
  SmdLines& lines_;
  SmdFields fields_{lines_};
  // Bones by id, for parents and vertex bones; ids are unique (AddNode).
  std::unordered_map<std::int32_t, TSkeletonBone*> bones_;
  // The bone of the last corner, known to exist: neighbouring corners mostly share one.
  std::optional<std::int32_t> lastBone_;
};

void SmdReader::Read() {
  if (lines_[0] != "version 1") throw EMeshError("SMD version 1 required", lines_.Place(0));
  if (lines_[1] != "nodes") throw EMeshError("nodes not found", lines_.Place(1));
  TSkeletonMeshObject& object = TargetMeshObject();
  int r = skeleton_.RootBones.Count() > 0 ? SkipNodes(2) : ReadNodes(2);
  ++r;
  if (lines_[r] != "skeleton") throw EMeshError("skeleton not found", lines_.Place(r));
  const int skeletonLine = r;
  r = ReadFrames(r + 1);
  ++r;
  if (r < lines_.Count() && lines_[r] == "triangles") {
    ReadTriangles(r + 1, object);
    PoseAfterTriangles(skeletonLine, object);
  }
}

TSkeletonMeshObject& SmdReader::TargetMeshObject() {
  bool model = false;
  for (int i = 0; i < lines_.Count() && !model; ++i) model = SameTextIgnoringCase(lines_[i], "triangles");
  if (model) {
    auto& object = mesh_.MeshObjects().AddNew<TSkeletonMeshObject>();
    object.Mode = mdmFaceGroups;
    object.SetBonesPerVertex(1);
    return object;
  }
  if (mesh_.MeshObjects().Empty()) throw EMeshError("SMD is an animation, load model SMD first.", lines_.SourceName());
  auto* object = dynamic_cast<TSkeletonMeshObject*>(&mesh_.MeshObjects()[0]);
  if (object == nullptr) throw EMeshError("SMD animation needs a skeleton mesh object", lines_.SourceName());
  return *object;
}

// --- nodes

int SmdReader::SkipNodes(int r) {
  while (lines_[r] != "end") ++r;
  return r;
}

int SmdReader::ReadNodes(int r) {
  for (; lines_[r] != "end"; ++r) AddNode(r);
  return r;
}

void SmdReader::AddNode(int r) {
  SmdFields& fields = fields_;
  fields.Read(r);
  const std::int32_t id = fields.Integer(0);
  const std::string name(fields.Text(1));
  TSkeletonBoneList* parent = &skeleton_.RootBones;
  if (fields.Text(2) != "-1") {
    const std::int32_t parentID = fields.Integer(2);
    const auto found = bones_.find(parentID);
    if (found == bones_.end())
      throw EMeshError("Bone " + std::to_string(id) + " names parent " + std::to_string(parentID) +
                           ", which is not declared before it",
                       fields.Place());
    parent = found->second;
  }
  if (bones_.count(id) != 0) throw EMeshError("Bone " + std::to_string(id) + " is declared twice", fields.Place());
  TSkeletonBone& bone = parent->AddBone(id, name);
  if (Depth(bone) > TGLSMDVectorFile::kMaxBoneDepth)
    throw EMeshError("Bone hierarchy deeper than " + std::to_string(TGLSMDVectorFile::kMaxBoneDepth) + " levels",
                     fields.Place());
  bones_[id] = &bone;
}

// --- frames

int SmdReader::ReadFrames(int r) {
  const int firstFrame = skeleton_.Frames.Count();
  while (lines_[r] != "end") r = ReadFrame(r);
  AddAnimation(firstFrame);
  return r;
}

int SmdReader::ReadFrame(int r) {
  const std::string_view timeLine = lines_[r];
  if (timeLine.substr(0, 5) != "time ") throw EMeshError("time not found, got: " + std::string(timeLine), lines_.Place(r));
  const int bones = skeleton_.BoneCount();
  TSkeletonFrame& frame = skeleton_.Frames.AddNew();
  frame.Position.Reserve(bones);
  frame.Rotation.Reserve(bones);
  frame.Name = file_.SourceName() + " " + std::string(timeLine);
  // An entry for a bone id at or past the bone count fails the frame anyway; such ids are not
  // padded up to, so a huge id costs no memory.
  bool tooMany = false;
  for (++r; r < lines_.Count(); ++r) {
    const std::string_view line = lines_[r];
    if (line.empty() || (line[0] != ' ' && !std::isdigit(static_cast<unsigned char>(line[0])))) break;
    std::int32_t k = 0;
    TAffineVector position, rotation;
    if (!ReadPlainBonePose(lines_.Plain(r), k, position, rotation)) ReadBonePoseFields(r, k, position, rotation);
    if (tooMany || k >= bones || frame.Position.Count() >= bones) {
      tooMany = true;
      continue;
    }
    while (frame.Position.Count() < k) {
      frame.Position.Add({});
      frame.Rotation.Add({});
    }
    frame.Position.Add(position);
    frame.Rotation.Add(rotation);
  }
  if (tooMany)
    throw EMeshError("Invalid number of bones in frame " + std::to_string(skeleton_.Frames.Count()), lines_.Place(r));
  while (frame.Position.Count() < bones) {
    frame.Position.Add({});
    frame.Rotation.Add({});
  }
  return r;
}

void SmdReader::ReadBonePoseFields(int r, std::int32_t& id, TAffineVector& position, TAffineVector& rotation) {
  SmdFields& fields = fields_;
  fields.Read(r);
  id = fields.Integer(0);
  position = {fields.Real(1), fields.Real(2), fields.Real(3)};
  rotation = {fields.Real(4), fields.Real(5), fields.Real(6)};
}

void SmdReader::AddAnimation(int firstFrame) {
  auto* actor = dynamic_cast<TGLActor*>(&mesh_);
  if (actor == nullptr) return;
  TActorAnimation& animation = actor->Animations.Add();
  const std::string& source = file_.SourceName();
  animation.Name = source.substr(0, source.find('.'));
  animation.SetReference(aarSkeleton);
  animation.SetStartFrame(firstFrame);
  animation.SetEndFrame(skeleton_.Frames.Count() - 1);
}

// --- triangles

int SmdReader::ReadTriangles(int r, TSkeletonMeshObject& object) {
  if (object.BonesPerVertex() < 1) object.SetBonesPerVertex(1);
  // Each triangle takes four of the lines left and adds three texture coordinates.
  object.TexCoords.Reserve(object.TexCoords.Count() + (lines_.Count() - r) / 4 * 3);
  TFGVertexNormalTexIndexList* group = nullptr;
  while (lines_[r] != "end") {
    const std::string_view material = lines_[r];
    if (group == nullptr || group->MaterialName != material) {
      group = &object.FaceGroups.AddNew<TFGVertexNormalTexIndexList>();
      group->Mode = fgpTriangles;
      group->MaterialName = std::string(material);
      AddTextureMaterial(group->MaterialName);
    }
    for (int corner = 1; corner <= 3; ++corner) ReadCorner(r + corner, object, *group);
    r += 4;
  }
  return r;
}

void SmdReader::ReadCorner(int r, TSkeletonMeshObject& object, TFGVertexNormalTexIndexList& group) {
  Corner corner;
  if (!ReadPlainCorner(lines_.Plain(r), corner)) ReadCornerFields(r, corner);
  if (corner.bone != lastBone_) {
    if (bones_.count(corner.bone) == 0 && skeleton_.RootBones.BoneByID(corner.bone) == nullptr)
      throw EMeshError("Vertex bound to bone " + std::to_string(corner.bone) + ", which the skeleton does not have",
                       lines_.Place(r));
    lastBone_ = corner.bone;
  }
  const int v = object.FindOrAddVertex(corner.bone, corner.position, corner.normal);
  group.Add(v, v, object.TexCoords.Add(corner.texCoord));
}

void SmdReader::ReadCornerFields(int r, Corner& corner) {
  SmdFields& fields = fields_;
  fields.Read(r);
  corner.bone = fields.Integer(fields.Count() >= 12 ? 10 : 0);
  corner.position = {fields.Real(1), fields.Real(2), fields.Real(3)};
  corner.normal = {fields.Real(4), fields.Real(5), fields.Real(6)};
  corner.texCoord = {fields.Real(7), fields.Real(8), 0};
}

void SmdReader::AddTextureMaterial(const std::string& name) {
  TGLMaterialLibrary* library = mesh_.MaterialLibrary();
  if (library == nullptr || library->LibMaterialByName(name) != nullptr) return;
  TGLLibMaterial& material = library->AddTextureMaterial(name, nullptr);
  TGLTexture& texture = material.Material.Texture;
  texture.MinFilter = miLinearMipmapLinear;
  texture.MagFilter = maLinear;
  texture.TextureMode = tmModulate;
  if (SameTextIgnoringCase(name, "null.bmp")) return;
  try {
    LoadTexturePicture(texture, name);
  } catch (const ETextureError&) {
    if (!mesh_.SkipMissingTextures) throw;
  }
}

void SmdReader::PoseAfterTriangles(int skeletonLine, TSkeletonMeshObject& object) {
  if (skeleton_.Frames.Empty() && !skeleton_.HasCurrentFrame())
    throw EMeshError("SMD model has no skeleton frame", lines_.Place(skeletonLine));
  try {
    skeleton_.ComputeBoneMatrices();
    object.BuildBindPoseMeshes();
  } catch (EMeshError& error) {
    if (error.Place().empty()) error.SetPlace(lines_.SourceName());
    throw;
  }
}

}  // namespace

void TGLSMDVectorFile::ReadModel(std::istream& stream) {
  SmdLines lines = SmdLines::Read(stream, SourceName());
  SmdReader(*this, lines).Read();
}
