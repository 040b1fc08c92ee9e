#pragma once
// What velmora-meshinfo prints: a model loaded the way the saver loads it, summed up as JSON.
#include <memory>
#include <ostream>
#include <string>

#include "mesh/GLBaseMesh.h"

// An actor for .smd files, a free form for every other extension, loaded from fileName with the
// built-in formats registered. Load errors propagate (EMeshError and the like).
std::unique_ptr<TGLBaseMesh> LoadMeshForInfo(const std::string& fileName);

// One line of JSON: {"file": ..., "meshObjects": [...], "bones": N, "frames": N,
// "animations": [...], "actor": {...}}, "actor" only for an actor. Strings are escaped; bytes
// above 127 are taken as Latin-1 and written as \u00XX.
void WriteMeshInfoJson(std::ostream& out, const std::string& fileName, TGLBaseMesh& mesh);

// text as a JSON string: quotes and backslashes escaped, bytes below 32 and above 127 (taken as
// Latin-1) written as \u00XX.
std::string JsonString(const std::string& text);

// The whole tool (FILE, or --records FILE for a 3DS file's raw records, Records3DS.h): arguments as main has them; output and errors go to out and err. Returns the
// exit status: 0, 1 on a load error, 2 on a usage error.
int RunMeshInfo(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
