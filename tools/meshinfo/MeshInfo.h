#pragma once
// What velmora-meshinfo prints: a model loaded the way the saver loads it, summed up as JSON.
#include <memory>
#include <nlohmann/json.hpp>
#include <cstdio>
#include <string>

#include "mesh/MeshModel.h"

// Keys stay in the order the tool writes them.
using JsonObject = nlohmann::ordered_json;

// What an actor keeps of a model for .smd files (TAnimatedModel), a plain model for every other
// extension, loaded from fileName with the built-in formats registered, as the saver loads its
// stripes and stars (which keep no materials of their files). Load errors propagate (EMeshError
// and the like).
std::unique_ptr<TMeshModel> LoadMeshForInfo(const std::string& fileName);

// One line of JSON: {"file": ..., "meshObjects": [...], "bones": N, "frames": N,
// "animations": [...], "actor": {...}}, "actor" only for an actor.
void WriteMeshInfoJson(std::string& out, const std::string& fileName, TMeshModel& mesh);

// Names in model files carry no encoding; each byte above 127 is taken as Latin-1, so that any
// name makes a valid JSON string.
std::string Latin1ToUtf8(const std::string& text);

// File names are bytes: each valid UTF-8 sequence is kept as it is, each other byte is taken as
// Latin-1.
std::string FileNameToUtf8(const std::string& name);

// json on one line added to out, non-ASCII characters escaped; a NaN or an infinity is written as
// null.
void WriteJsonLine(std::string& out, const JsonObject& json);

// An error message for a terminal: a carriage return that ends no line (some 3DS messages break
// their text with one) becomes a line break, instead of sending the cursor back over the first
// half of the message.
std::string ConsoleText(const std::string& message);

// What a run of the tool printed and how it ended.
struct MeshInfoRun {
  int status = 0;
  std::string out;
  std::string err;
};

// The whole tool: FILE for the summary, --records FILE for a 3DS file's raw records
// (Records3DS.h), or --validate FILE for every finding of the validation pass (ModelValidation.h,
// all checks) as one line {"file": ..., "findings": [{"place": ..., "problem": ...}]}. Arguments
// as main has them. The status: 0; 1 on a load error or when --validate finds something; 2 on a
// usage error (an empty file name too).
MeshInfoRun RunMeshInfo(int argc, const char* const* argv);

// Writes run's output to out and its messages to err, each with one write: the program's exit
// status, which is also 1 when the output cannot be written (a full disk, a closed pipe).
int PrintMeshInfoRun(const MeshInfoRun& run, std::FILE* out, std::FILE* err);
