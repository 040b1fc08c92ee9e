/*
 * Turns model files into one-line JSON for velmora-meshinfo. RunMeshInfo picks a mode from the
 * arguments and loads the model through LoadMeshForInfo or the 3DS record reader. It collects the
 * JSON and any error message into a MeshInfoRun without touching the streams. PrintMeshInfoRun
 * then writes both out and settles the exit status. Names from model files are converted byte by
 * byte as Latin-1, while file names keep their valid UTF-8 sequences, so every string is valid
 * JSON.
 */
#include "tools/meshinfo/MeshInfo.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <exception>
#include <optional>
#include <string_view>

#include "formats/RegisterMeshFormats.h"
#include "mesh/MeshErrors.h"
#include "mesh/MeshModel.h"
#include "mesh/ModelValidation.h"
#include "tools/meshinfo/Records3DS.h"

namespace {

void AppendLatin1(std::string& utf8, char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 0x80) {
    utf8 += c;
  } else {
    // A Latin-1 byte from 0x80 to 0xFF becomes two bytes: 0xE9 gives 0xC3 0xA9.
    utf8 += static_cast<char>(0xC0 | (byte >> 6));
    utf8 += static_cast<char>(0x80 | (byte & 0x3F));
  }
}

struct Utf8Lead {
  std::size_t length;
  char32_t bits;
  char32_t smallest;  // shorter forms of a character are not valid
};

// 0 for a byte that cannot start a sequence.
Utf8Lead LeadOf(unsigned char byte) {
  // 0xC0 and 0xC1 could only start overlong two-byte forms, and 0xF5 and above would pass
  // U+10FFFF, so none of them is a lead. Continuation bytes 0x80 to 0xBF also fall through to 0.
  if (byte < 0x80) return {1, byte, 0};
  if (byte >= 0xC2 && byte <= 0xDF) return {2, byte & 0x1Fu, 0x80};
  if (byte >= 0xE0 && byte <= 0xEF) return {3, byte & 0x0Fu, 0x800};
  if (byte >= 0xF0 && byte <= 0xF4) return {4, byte & 0x07u, 0x10000};
  return {0, 0, 0};
}

// The length of the valid UTF-8 sequence starting at text[at] (shortest form, no surrogate, at
// most U+10FFFF), or 0.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t at) {
  const Utf8Lead lead = LeadOf(static_cast<unsigned char>(text[at]));
  // This also refuses a sequence cut off by the end of text, so no byte past the end is read.
  if (lead.length == 0 || lead.length > text.size() - at) return 0;
  char32_t code = lead.bits;
  for (std::size_t i = 1; i < lead.length; ++i) {
    const auto byte = static_cast<unsigned char>(text[at + i]);
    if ((byte & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte & 0x3Fu);
  }
  // E0 80 80 decodes to 0, which is below 0x800, so it is refused as overlong. ED A0 80 decodes to
  // 0xD800, a surrogate, and is refused too.
  if (code < lead.smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return lead.length;
}

}  // namespace

std::string Latin1ToUtf8(const std::string& text) {
  std::string utf8;
  utf8.reserve(text.size());
  for (const char c : text) AppendLatin1(utf8, c);
  return utf8;
}

std::string FileNameToUtf8(const std::string& name) {
  std::string utf8;
  utf8.reserve(name.size());
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t length = Utf8SequenceAt(name, at);
    if (length == 0) {
      // An invalid byte is taken alone as Latin-1, and scanning resumes at the next byte, so the
      // later bytes of a broken sequence are tried on their own.
      AppendLatin1(utf8, name[at++]);
    } else {
      utf8.append(name, at, length);
      at += length;
    }
  }
  return utf8;
}

std::string ConsoleText(const std::string& message) {
  std::string text;
  text.reserve(message.size());
  for (std::size_t i = 0; i < message.size(); ++i) {
    // a CR b becomes a LF b, while a CR followed by LF is kept as it is.
    const bool loneReturn = message[i] == '\r' && (i + 1 == message.size() || message[i + 1] != '\n');
    text += loneReturn ? '\n' : message[i];
  }
  return text;
}

void WriteJsonLine(std::string& out, const JsonObject& json) {
  // No indentation (-1) and ensure_ascii on, so the line holds no line breaks and only ASCII.
  out += json.dump(-1, ' ', true);
  out += '\n';
}

namespace {

JsonObject FaceGroups(const TMeshObject& object) {
  JsonObject groups = JsonObject::array();
  for (const TFaceGroup& group : object.FaceGroups) {
    // A group that is not a vertex-index list is reported as triangles with 0 indices.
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

JsonObject Animations(const TActorAnimations* animations) {
  JsonObject list = JsonObject::array();
  // A null list gives an empty array.
  for (int i = 0; animations != nullptr && i < animations->Count(); ++i) {
    const TActorAnimation& animation = (*animations)[i];
    list.push_back({{"name", Latin1ToUtf8(animation.Name)},
                    {"reference", AnimationReferenceName(animation.Reference())},
                    {"startFrame", animation.StartFrame()},
                    {"endFrame", animation.EndFrame()}});
  }
  return list;
}

}  // namespace

std::unique_ptr<TMeshModel> LoadMeshForInfo(const std::string& fileName) {
  RegisterMeshFormats();
  std::string extension = MeshFileExtension(fileName);
  // The extension is lower-cased, so .SMD and .Smd also load as TAnimatedModel.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::unique_ptr<TMeshModel> mesh;
  if (extension == "smd") {
    mesh = std::make_unique<TAnimatedModel>();
  } else {
    mesh = std::make_unique<TMeshModel>();
  }
  mesh->LoadMeshFile(fileName);
  return mesh;
}

void WriteMeshInfoJson(std::string& out, const std::string& fileName, TMeshModel& mesh) {
  // When AnimationList is null, "animations" is empty and "actor" is left out. A
  // FrameCountOf(aarMorph) of 0 gives an endFrame of -1.
  const TActorAnimations* animations = mesh.AnimationList();
  JsonObject info = {{"file", FileNameToUtf8(fileName)},
                     {"meshObjects", MeshObjects(mesh.MeshObjects())},
                     {"bones", mesh.Skeleton().BoneCount()},
                     {"frames", mesh.Skeleton().Frames.Count()},
                     {"animations", Animations(animations)}};
  // An actor after a load stands at frame 0, its range over the frames of its default reference
  // (morph targets: none in an SMD file).
  if (animations != nullptr)
    info["actor"] = {{"startFrame", 0}, {"endFrame", mesh.FrameCountOf(aarMorph) - 1}, {"currentFrame", 0}};
  WriteJsonLine(out, info);
}

namespace {

constexpr const char* kUsage =
    "usage: velmora-meshinfo FILE\n       velmora-meshinfo --records FILE.3ds\n       velmora-meshinfo --validate "
    "FILE\n";

enum class Mode { kSummary, kRecords, kValidate };

// The mode the arguments ask for, or none for a usage error.
std::optional<Mode> ModeOf(int argc, const char* const* argv) {
  // Any single argument is a file name, even one spelled like an option, so --records alone
  // summarises a file named --records.
  if (argc == 2) return Mode::kSummary;
  if (argc != 3) return std::nullopt;
  const std::string option = argv[1];
  if (option == "--records") return Mode::kRecords;
  if (option == "--validate") return Mode::kValidate;
  return std::nullopt;
}

// Returns the exit status: 1 with findings.
int WriteFindings(std::string& out, const std::string& fileName) {
  const std::vector<TModelFinding> findings = ValidateModel(*LoadMeshForInfo(fileName), mcAllChecks);
  JsonObject list = JsonObject::array();
  for (const TModelFinding& finding : findings)
    list.push_back({{"place", Latin1ToUtf8(finding.Place)}, {"problem", Latin1ToUtf8(finding.Problem)}});
  WriteJsonLine(out, {{"file", FileNameToUtf8(fileName)}, {"findings", list}});
  // The status is 1 for any finding and 0 for none, and RunMeshInfo passes it through.
  return findings.empty() ? 0 : 1;
}

// Unbuffered, a text is one write, and stdio neither looks at the descriptor nor allocates a
// buffer first. The error is the one the failed write left in errno.
bool WriteAll(const std::string& text, std::FILE* file) {
  std::setvbuf(file, nullptr, _IONBF, 0);
  // errno is cleared so that a nonzero value afterwards comes from this fwrite or fflush.
  errno = 0;
  return std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
}

}  // namespace

MeshInfoRun RunMeshInfo(int argc, const char* const* argv) {
  MeshInfoRun run;
  const std::optional<Mode> mode = ModeOf(argc, argv);
  if (!mode) return {2, "", kUsage};
  // In every mode the file is the last argument.
  const std::string fileName = argv[argc - 1];
  if (fileName.empty()) return {2, "", std::string("velmora-meshinfo: the file name is empty\n") + kUsage};
  try {
    switch (*mode) {
      // The loaded model is a temporary that lives until the summary has been written.
      case Mode::kSummary: WriteMeshInfoJson(run.out, fileName, *LoadMeshForInfo(fileName)); break;
      case Mode::kRecords: WriteRecords3DSJson(run.out, fileName); break;
      case Mode::kValidate: run.status = WriteFindings(run.out, fileName); break;
    }
    return run;
  } catch (const EMeshError& error) {
    run.err = ConsoleText(error.what()) + "\n";
    if (!error.Place().empty()) run.err += error.Place() + "\n";
  } catch (const std::exception& error) {
    run.err = ConsoleText(error.what()) + "\n";
  }
  // Any JSON already added to run.out is dropped, so a failed run prints only the message, with
  // status 1.
  return {1, "", run.err};
}

int PrintMeshInfoRun(const MeshInfoRun& run, std::FILE* out, std::FILE* err) {
  int status = run.status;
  std::string messages = run.err;
  if (!run.out.empty() && !WriteAll(run.out, out)) {
    messages += std::string("velmora-meshinfo: cannot write the output") +
                (errno != 0 ? std::string(": ") + std::strerror(errno) : "") + "\n";
    // max keeps a higher status and raises 0 to 1.
    status = std::max(status, 1);
  }
  // Whether the messages could be written does not change the status.
  if (!messages.empty()) WriteAll(messages, err);
  return status;
}
