#pragma once
// velmora-meshinfo --records FILE: the raw mesh and material records of a 3DS file as one line of
// JSON, meshes in file order:
// {"meshes": [{"name", "hidden", "vertices", "textureVertices", "faces", "smoothing",
//   "materialGroups": [{"material", "faces"}]}], "materials": [{"name", "ambient", "diffuse",
//   "specular", "shininess", "shininessStrength", "textureMap"}]}
#include <string>

// Reads fileName with the 3DS reader and adds its records to out. Errors of the reader (and
// EFOpenError for a file that cannot be opened) propagate.
void WriteRecords3DSJson(std::string& out, const std::string& fileName);
