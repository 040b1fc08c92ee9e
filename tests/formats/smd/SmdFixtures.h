#pragma once
// Small SMD texts for the reader tests, and loading them the way the saver loads a stripe.
#include <sstream>
#include <string>

#include "formats/RegisterMeshFormats.h"
#include "mesh/MeshModel.h"

// Two bones (root 0 at (1, 2, 3), child 1 at (0, 1, 0) turned 0.5 rad about x) and one frame.
inline const std::string kSmdHeader =
    "version 1\n"
    "nodes\n"
    "  0 \"root\" -1\n"
    "  1 \"child\" 0\n"
    "end\n"
    "skeleton\n"
    "time 0\n"
    "  0 1 2 3 0 0 0\n"
    "  1 0 1 0 0.5 0 0\n"
    "end\n";

// One triangle of material, its corners on bone: a strip piece in the z = 0 plane.
inline std::string SmdTriangle(const std::string& material, int bone = 0, float x = 0) {
  const std::string b = std::to_string(bone) + " ";
  const std::string at = std::to_string(x);
  return material + "\n" + b + at + " 0 0 0 0 1 0 0\n" + b + at + " 1 0 0 0 1 1 0\n" + b + at + " 0 1 0 0 1 0 1\n";
}

inline std::string SmdModel(const std::string& triangles) { return kSmdHeader + "triangles\n" + triangles + "end\n"; }

inline void LoadSmd(TMeshModel& mesh, const std::string& text, const std::string& name = "stripe.smd") {
  RegisterMeshFormats();
  std::istringstream stream(text);
  mesh.LoadMeshStream(name, stream);
}

inline void AddSmd(TMeshModel& mesh, const std::string& text, const std::string& name = "walk.smd") {
  RegisterMeshFormats();
  std::istringstream stream(text);
  mesh.AddMeshStream(name, stream);
}
