#include "tools/meshinfo/MeshInfo.h"

#include <cctype>
#include <exception>

#include "formats/RegisterMeshFormats.h"
#include "mesh/GLActor.h"
#include "mesh/MeshErrors.h"
#include "tools/meshinfo/Records3DS.h"

std::string Latin1ToUtf8(const std::string& text) {
  std::string utf8;
  utf8.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      utf8 += c;
    } else {
      utf8 += static_cast<char>(0xC0 | (byte >> 6));
      utf8 += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return utf8;
}

std::string ConsoleText(const std::string& message) {
  std::string text;
  text.reserve(message.size());
  for (std::size_t i = 0; i < message.size(); ++i) {
    const bool loneReturn = message[i] == '\r' && (i + 1 == message.size() || message[i + 1] != '\n');
    text += loneReturn ? '\n' : message[i];
  }
  return text;
}

void WriteJsonLine(std::ostream& out, const JsonObject& json) {
  out << json.dump(-1, ' ', true) << '\n';
}

namespace {

JsonObject FaceGroups(const TMeshObject& object) {
  JsonObject groups = JsonObject::array();
  for (const TFaceGroup& group : object.FaceGroups) {
    const auto* indexList = dynamic_cast<const TFGVertexIndexList*>(&group);
    groups.push_back({{"material", Latin1ToUtf8(group.MaterialName)},
                      {"primitive", FaceGroupPrimitiveName(indexList != nullptr ? indexList->Mode : fgpTriangles)},
                      {"indices", indexList != nullptr ? indexList->VertexIndices.Count() : 0}});
  }
  return groups;
}

JsonObject MeshObjects(const TMeshObjectList& objects) {
  JsonObject list = JsonObject::array();
  for (const TMeshObject& object : objects) {
    list.push_back({{"name", Latin1ToUtf8(object.Name)},
                    {"positions", object.Positions.Count()},
                    {"normals", object.Normals.Count()},
                    {"texCoords", object.TexCoords.Count()},
                    {"faceGroups", FaceGroups(object)}});
  }
  return list;
}

JsonObject Animations(const TGLActor* actor) {
  JsonObject list = JsonObject::array();
  for (int i = 0; actor != nullptr && i < actor->Animations.Count(); ++i) {
    const TActorAnimation& animation = actor->Animations[i];
    list.push_back({{"name", Latin1ToUtf8(animation.Name)},
                    {"reference", AnimationReferenceName(animation.Reference())},
                    {"startFrame", animation.StartFrame()},
                    {"endFrame", animation.EndFrame()}});
  }
  return list;
}

}  // namespace

std::unique_ptr<TGLBaseMesh> LoadMeshForInfo(const std::string& fileName) {
  RegisterMeshFormats();
  std::string extension = MeshFileExtension(fileName);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::unique_ptr<TGLBaseMesh> mesh;
  if (extension == "smd") {
    mesh = std::make_unique<TGLActor>();
  } else {
    mesh = std::make_unique<TGLFreeForm>();
  }
  mesh->LoadMeshFile(fileName);
  return mesh;
}

void WriteMeshInfoJson(std::ostream& out, const std::string& fileName, TGLBaseMesh& mesh) {
  const auto* actor = dynamic_cast<const TGLActor*>(&mesh);
  JsonObject info = {{"file", Latin1ToUtf8(fileName)},
                     {"meshObjects", MeshObjects(mesh.MeshObjects())},
                     {"bones", mesh.Skeleton().BoneCount()},
                     {"frames", mesh.Skeleton().Frames.Count()},
                     {"animations", Animations(actor)}};
  if (actor != nullptr)
    info["actor"] = {{"startFrame", actor->StartFrame()},
                     {"endFrame", actor->EndFrame()},
                     {"currentFrame", actor->CurrentFrame()}};
  WriteJsonLine(out, info);
}

int RunMeshInfo(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  const bool records = argc == 3 && std::string(argv[1]) == "--records";
  if (argc != 2 && !records) {
    err << "usage: velmora-meshinfo FILE\n       velmora-meshinfo --records FILE.3ds\n";
    return 2;
  }
  try {
    if (records) {
      WriteRecords3DSJson(out, argv[2]);
      return 0;
    }
    const std::unique_ptr<TGLBaseMesh> mesh = LoadMeshForInfo(argv[1]);
    WriteMeshInfoJson(out, argv[1], *mesh);
    return 0;
  } catch (const EMeshError& error) {
    err << ConsoleText(error.what()) << "\n";
    if (!error.Place().empty()) err << error.Place() << "\n";
  } catch (const std::exception& error) {
    err << ConsoleText(error.what()) << "\n";
  }
  return 1;
}
