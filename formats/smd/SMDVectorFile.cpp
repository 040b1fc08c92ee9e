// Reading SMD: header, nodes, skeleton frames, triangles. Each section reader takes the line
// index where its section starts and returns the index of the line that ends it.
#include "formats/smd/SMDVectorFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <optional>
#include <unordered_map>

#include "formats/smd/SmdCorner.h"
#include "formats/smd/SmdText.h"
#include "mesh/MeshErrors.h"
#include "mesh/MeshModel.h"
#include "mesh/ModelFile.h"
#include "mesh/ModelMaterials.h"

namespace {

int Depth(const TSkeletonBone& bone) {
  int depth = 1;
  for (const TSkeletonBoneList* list = &bone.Owner(); const auto* parent = dynamic_cast<const TSkeletonBone*>(list);
       list = &parent->Owner())
    ++depth;
  return depth;
}

// A frame line of plain fields: bone id, position, rotation; later fields are not read.
bool ReadPlainBonePose(SmdPlainLine& line, std::int32_t& id, TAffineVector& position, TAffineVector& rotation) {
  float reals[6];
  if (!line.Integer(id) || !line.Reals(reals)) return false;
  position = {reals[0], reals[1], reals[2]};
  rotation = {reals[3], reals[4], reals[5]};
  return true;
}

// Reads the sections in order with the text's cursor; each section reader starts on the
// section's first line and stops on the line that ends it.
class SmdReader {
 public:
  SmdReader(TVectorFile& file, SmdText& text)
      : file_(file), mesh_(file.Owner()), skeleton_(mesh_.Skeleton()), text_(text) {}

  void Read();

 private:
  void Expect(std::string_view line, const char* error);
  template <class ReadPlain, class ReadFields>
  void ReadLine(const ReadPlain& readPlain, const ReadFields& readFields);
  TSkeletonMeshObject& TargetMeshObject();
  void ReadNodes();
  void AddNode();
  bool WalkedBefore(const TSkeletonBone& newer, const TSkeletonBone& older) const;
  void SkipNodes();
  void ReadFrames();
  void ReadFrame();
  void AddAnimation(int firstFrame);
  void ReadTriangles(TSkeletonMeshObject& object);
  void ReserveForTriangles(TSkeletonMeshObject& object, const char* triangleStart);
  void ReadCorner(SmdCorner& corner);
  void ReadBonePoseFields(std::int32_t& id, TAffineVector& position, TAffineVector& rotation);
  void AddTextureMaterial(const std::string& name);
  void PoseAfterTriangles(const char* skeletonLine, TSkeletonMeshObject& object);

  TVectorFile& file_;
  TMeshModel& mesh_;
  TSkeleton& skeleton_;
  SmdText& text_;
  SmdFields fields_{text_};
  // Bones by id, for parents and vertex bones: of bones sharing an id, the one the depth-first
  // search finds first.
  std::unordered_map<std::int32_t, TSkeletonBone*> bones_;
  // Each bone's place in the order of the node lines.
  std::unordered_map<const TSkeletonBone*, int> declared_;
  // The bone of the last corner, known to exist: neighbouring corners mostly share one.
  std::optional<std::int32_t> lastBone_;
};

void SmdReader::Read() {
  Expect("version 1", "SMD version 1 required");
  Expect("nodes", "nodes not found");
  TSkeletonMeshObject& object = TargetMeshObject();
  if (skeleton_.RootBones.Count() > 0) {
    SkipNodes();
  } else {
    ReadNodes();
  }
  text_.Next();
  const char* const skeletonLine = text_.Mark();
  Expect("skeleton", "skeleton not found");
  ReadFrames();
  text_.Next();
  if (!text_.AtEnd() && text_.Line() == "triangles") {
    text_.Next();
    ReadTriangles(object);
    PoseAfterTriangles(skeletonLine, object);
  }
}

// Reads the current line as plain fields, or through SmdFields where it is not plain, and moves
// on to the next line.
template <class ReadPlain, class ReadFields>
void SmdReader::ReadLine(const ReadPlain& readPlain, const ReadFields& readFields) {
  SmdPlainLine line = text_.Plain();
  if (readPlain(line)) {
    text_.NextAfter(line);
  } else {
    readFields();
    text_.Next();
  }
}

// The current line must be line; the cursor moves past it.
void SmdReader::Expect(std::string_view line, const char* error) {
  if (text_.Line() != line) throw EMeshError(error, text_.Place());
  text_.Next();
}

TSkeletonMeshObject& SmdReader::TargetMeshObject() {
  if (text_.HasLineIgnoringCase("triangles")) {
    auto& object = mesh_.MeshObjects().AddNew<TSkeletonMeshObject>();
    object.Mode = mdmFaceGroups;
    object.SetBonesPerVertex(1);
    return object;
  }
  if (mesh_.MeshObjects().Empty()) throw EMeshError("SMD is an animation, load model SMD first.", text_.SourceName());
  auto* object = dynamic_cast<TSkeletonMeshObject*>(&mesh_.MeshObjects()[0]);
  if (object == nullptr) throw EMeshError("SMD animation needs a skeleton mesh object", text_.SourceName());
  return *object;
}

// --- nodes

void SmdReader::SkipNodes() {
  while (text_.Line() != "end") text_.Next();
}

void SmdReader::ReadNodes() {
  for (; text_.Line() != "end"; text_.Next()) AddNode();
}

void SmdReader::AddNode() {
  SmdFields& fields = fields_;
  fields.Read();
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
  TSkeletonBone& bone = parent->AddBone(id, name);
  if (Depth(bone) > TGLSMDVectorFile::kMaxBoneDepth)
    throw EMeshError("Bone hierarchy deeper than " + std::to_string(TGLSMDVectorFile::kMaxBoneDepth) + " levels",
                     fields.Place());
  declared_.emplace(&bone, static_cast<int>(declared_.size()));
  const auto [entry, added] = bones_.try_emplace(id, &bone);
  if (!added && WalkedBefore(bone, *entry->second)) entry->second = &bone;
}

// Whether newer, just added as its parent's last child, comes before older in the depth-first
// search. The two walks part where the bones' branches part, and there the branch declared first
// leads. Only a repeated id asks, so the walks up the tree cost nothing for ordinary skeletons.
bool SmdReader::WalkedBefore(const TSkeletonBone& newer, const TSkeletonBone& older) const {
  const auto rootPath = [](const TSkeletonBone& bone) {
    std::vector<const TSkeletonBone*> path{&bone};
    while (const auto* parent = dynamic_cast<const TSkeletonBone*>(&path.back()->Owner())) path.push_back(parent);
    std::reverse(path.begin(), path.end());
    return path;
  };
  const std::vector<const TSkeletonBone*> a = rootPath(newer);
  const std::vector<const TSkeletonBone*> b = rootPath(older);
  std::size_t part = 0;
  while (part < a.size() && part < b.size() && a[part] == b[part]) ++part;
  // A leaf is nobody's ancestor: when one path holds the other, older is newer's ancestor.
  if (part == a.size() || part == b.size()) return false;
  return declared_.at(a[part]) < declared_.at(b[part]);
}

// --- frames

void SmdReader::ReadFrames() {
  const int firstFrame = skeleton_.Frames.Count();
  while (text_.Line() != "end") ReadFrame();
  AddAnimation(firstFrame);
}

// Bone lines start with a blank or a digit; the first other line ends the frame.
void SmdReader::ReadFrame() {
  const std::string_view timeLine = text_.Line();
  if (timeLine.substr(0, 5) != "time ") throw EMeshError("time not found, got: " + std::string(timeLine), text_.Place());
  const int bones = skeleton_.BoneCount();
  TSkeletonFrame& frame = skeleton_.Frames.AddNew();
  frame.Position.Reserve(bones);
  frame.Rotation.Reserve(bones);
  frame.Name = file_.SourceName() + " " + std::string(timeLine);
  // An entry for a bone id at or past the bone count fails the frame anyway; such ids are not
  // padded up to, so a huge id costs no memory.
  bool tooMany = false;
  text_.Next();
  while (text_.FirstByte() == ' ' || std::isdigit(static_cast<unsigned char>(text_.FirstByte()))) {
    std::int32_t k = 0;
    TAffineVector position, rotation;
    ReadLine([&](SmdPlainLine& line) { return ReadPlainBonePose(line, k, position, rotation); },
             [&] { ReadBonePoseFields(k, position, rotation); });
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
    throw EMeshError("Invalid number of bones in frame " + std::to_string(skeleton_.Frames.Count()), text_.Place());
  while (frame.Position.Count() < bones) {
    frame.Position.Add({});
    frame.Rotation.Add({});
  }
}

void SmdReader::ReadBonePoseFields(std::int32_t& id, TAffineVector& position, TAffineVector& rotation) {
  SmdFields& fields = fields_;
  fields.Read();
  id = fields.Integer(0);
  position = {fields.Real(1), fields.Real(2), fields.Real(3)};
  rotation = {fields.Real(4), fields.Real(5), fields.Real(6)};
}

void SmdReader::AddAnimation(int firstFrame) {
  TActorAnimations* animations = mesh_.AnimationList();
  if (animations == nullptr) return;
  TActorAnimation& animation = animations->Add();
  const std::string& source = file_.SourceName();
  animation.Name = source.substr(0, source.find('.'));
  animation.SetReference(aarSkeleton);
  animation.SetStartFrame(firstFrame);
  animation.SetEndFrame(skeleton_.Frames.Count() - 1);
}

// --- triangles

void SmdReader::ReadTriangles(TSkeletonMeshObject& object) {
  if (object.BonesPerVertex() < 1) object.SetBonesPerVertex(1);
  TFGVertexNormalTexIndexList* group = nullptr;
  for (bool first = true;; first = false) {
    const std::string_view material = text_.Line();
    if (material == "end") break;
    if (group == nullptr || group->MaterialName != material) {
      group = &object.FaceGroups.AddNew<TFGVertexNormalTexIndexList>();
      group->Mode = fgpTriangles;
      group->MaterialName = std::string(material);
      AddTextureMaterial(group->MaterialName);
    }
    const char* const triangle = text_.Mark();
    text_.NextAfter(material);
    // A triangle joins the model whole or not at all: a bad corner line leaves no stray corner.
    std::array<SmdCorner, 3> corners;
    for (SmdCorner& corner : corners) ReadCorner(corner);
    if (first) ReserveForTriangles(object, triangle);
    for (const SmdCorner& corner : corners) {
      const int v = object.FindOrAddVertex(corner.bone, corner.Position(), corner.Normal());
      group->Add(v, v, object.TexCoords.Add(corner.TexCoord()));
    }
  }
}

// The first triangle's length tells about how many follow: room for them all saves regrowing
// the lists and the vertex index as they fill.
void SmdReader::ReserveForTriangles(TSkeletonMeshObject& object, const char* triangle) {
  const std::size_t triangleBytes = static_cast<std::size_t>(text_.Mark() - triangle);
  const auto corners = static_cast<int>(std::min<std::size_t>(3 * (text_.BytesLeft() / triangleBytes + 1), 1 << 26));
  object.TexCoords.Reserve(object.TexCoords.Count() + corners);
  object.ReserveVertices(corners);
}

void SmdReader::ReadCorner(SmdCorner& corner) {
  const char* const line = text_.Mark();
  ReadLine([&](SmdPlainLine& plain) { return ReadPlainSmdCorner(plain, corner); },
           [&] {
             fields_.Read();
             ReadSmdCornerFields(fields_, corner);
           });
  if (corner.bone != lastBone_) {
    if (bones_.count(corner.bone) == 0 && skeleton_.RootBones.BoneByID(corner.bone) == nullptr)
      throw EMeshError("Vertex bound to bone " + std::to_string(corner.bone) + ", which the skeleton does not have",
                       text_.PlaceAt(line));
    lastBone_ = corner.bone;
  }
}

// A texture material whose picture is the file the name names ("null.bmp": none).
void SmdReader::AddTextureMaterial(const std::string& name) {
  TModelMaterials* materials = mesh_.Materials();
  if (materials == nullptr || !materials->KeepsMaterials() || materials->HasMaterial(name)) return;
  TModelMaterial material;
  material.name = name;
  material.textureMaterial = true;
  if (!SameTextIgnoringCase(name, "null.bmp")) material.textureFile = name;
  materials->AddMaterial(material);
}

void SmdReader::PoseAfterTriangles(const char* skeletonLine, TSkeletonMeshObject& object) {
  if (skeleton_.Frames.Empty() && !skeleton_.HasCurrentFrame())
    throw EMeshError("SMD model has no skeleton frame", text_.PlaceAt(skeletonLine));
  try {
    skeleton_.ComputeBoneMatrices();
    object.BuildBindPoseMeshes();
  } catch (EMeshError& error) {
    if (error.Place().empty()) error.SetPlace(text_.SourceName());
    throw;
  }
}

}  // namespace

void TGLSMDVectorFile::ReadModel(std::istream& stream) {
  SmdText text = SmdText::Read(stream, SourceName());
  SmdReader(*this, text).Read();
}

// A file held in memory is read in place: its zero padding is what the text's readers need after
// it.
void TGLSMDVectorFile::ReadModelFile(TModelFile& file) {
  static_assert(TModelFile::kZeroPadding >= SmdText::kPadding);
  const std::optional<std::string_view> bytes = file.Bytes();
  if (!bytes) return ReadModel(file.Stream());
  SmdText text(*bytes, SourceName());
  SmdReader(*this, text).Read();
}
