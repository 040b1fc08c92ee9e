#pragma once
// The validation pass over a model a reader has filled: every broken invariant, each with its
// place, so that tests, fuzzers and velmora-meshinfo --validate hold every reader to the same
// rules.
//
// Three kinds of rules, chosen by the caller:
// - mcStructure: lists and indices agree (normals one per position, texture and lightmap
//   coordinates empty or one per vertex where vertices index them, face-group indices inside
//   their lists, triangle lists of whole triangles, corner lists of equal length), every bone
//   weight names a bone of the skeleton and frames hold as many rotations as positions. Every
//   reader keeps these for any input, whether the load ends in an error or not.
// - mcUnitNormals: normals are finite unit vectors, or zero for a vertex of no face. True of
//   normals a reader computes from the faces (3DS); SMD passes on the file's own.
// - mcFiniteNumbers: positions, texture coordinates and frame entries are finite. They come from
//   the file in every format, so only a sound file gives them.
#include <string>
#include <vector>

class TMeshModel;

enum TModelCheck : unsigned { mcStructure = 1u << 0, mcUnitNormals = 1u << 1, mcFiniteNumbers = 1u << 2 };
using TModelChecks = unsigned;
inline constexpr TModelChecks mcAllChecks = mcStructure | mcUnitNormals | mcFiniteNumbers;

struct TModelFinding {
  // Where: "mesh object 0 (\"Box\"), face group 1, corner 4", "frame 2 (\"NAME\")" and the like.
  std::string Place;
  std::string Problem;
  std::string Text() const { return Place + ": " + Problem; }
};

// Every finding of the chosen checks, mesh objects in order, then frames; none for a sound model.
std::vector<TModelFinding> ValidateModel(const TMeshModel& mesh, TModelChecks checks);

// The findings' texts joined by "; ", or "" without findings.
std::string FindingsText(const std::vector<TModelFinding>& findings);
