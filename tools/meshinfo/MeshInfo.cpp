#include "tools/meshinfo/MeshInfo.h"

#include <cctype>
#include <cstdio>
#include <exception>

#include "formats/RegisterMeshFormats.h"
#include "mesh/GLActor.h"
#include "mesh/MeshErrors.h"
#include "tools/meshinfo/Records3DS.h"

std::string JsonString(const std::string& text) {
  std::string json = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (byte < 0x20 || byte >= 0x80) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      json += escaped;
    } else {
      json += c;
    }
  }
  return json + "\"";
}

namespace {

void WriteFaceGroups(std::ostream& out, const TMeshObject& object) {
  out << "[";
  for (int i = 0; i < object.FaceGroups.Count(); ++i) {
    const TFaceGroup& group = object.FaceGroups[i];
    const auto* indexList = dynamic_cast<const TFGVertexIndexList*>(&group);
    out << (i > 0 ? ", " : "") << "{\"material\": " << JsonString(group.MaterialName) << ", \"primitive\": \""
        << FaceGroupPrimitiveName(indexList != nullptr ? indexList->Mode : fgpTriangles)
        << "\", \"indices\": " << (indexList != nullptr ? indexList->VertexIndices.Count() : 0) << "}";
  }
  out << "]";
}

void WriteMeshObjects(std::ostream& out, const TMeshObjectList& objects) {
  out << "[";
  for (int i = 0; i < objects.Count(); ++i) {
    const TMeshObject& object = objects[i];
    out << (i > 0 ? ", " : "") << "{\"name\": " << JsonString(object.Name)
        << ", \"positions\": " << object.Positions.Count() << ", \"normals\": " << object.Normals.Count()
        << ", \"texCoords\": " << object.TexCoords.Count() << ", \"faceGroups\": ";
    WriteFaceGroups(out, object);
    out << "}";
  }
  out << "]";
}

void WriteAnimations(std::ostream& out, const TGLActor* actor) {
  out << "[";
  for (int i = 0; actor != nullptr && i < actor->Animations.Count(); ++i) {
    const TActorAnimation& animation = actor->Animations[i];
    out << (i > 0 ? ", " : "") << "{\"name\": " << JsonString(animation.Name) << ", \"reference\": \""
        << AnimationReferenceName(animation.Reference()) << "\", \"startFrame\": " << animation.StartFrame()
        << ", \"endFrame\": " << animation.EndFrame() << "}";
  }
  out << "]";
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
  out << "{\"file\": " << JsonString(fileName) << ", \"meshObjects\": ";
  WriteMeshObjects(out, mesh.MeshObjects());
  out << ", \"bones\": " << mesh.Skeleton().BoneCount() << ", \"frames\": " << mesh.Skeleton().Frames.Count()
      << ", \"animations\": ";
  WriteAnimations(out, actor);
  if (actor != nullptr)
    out << ", \"actor\": {\"startFrame\": " << actor->StartFrame() << ", \"endFrame\": " << actor->EndFrame()
        << ", \"currentFrame\": " << actor->CurrentFrame() << "}";
  out << "}\n";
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
    err << error.what() << "\n";
    if (!error.Place().empty()) err << error.Place() << "\n";
  } catch (const std::exception& error) {
    err << error.what() << "\n";
  }
  return 1;
}
