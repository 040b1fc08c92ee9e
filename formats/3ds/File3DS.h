#pragma once
// TFile3DS: the reader of one 3DS file (scene 0x4D4D, project 0xC23D or material library 0x3DAA).
// Load reads every chunk header once and no payload; records are built from payloads decoded on
// demand and cached until the next Load or the reader's destruction.
//
// Failures: EReadError when a header or a fixed-size payload does not fit in the file (or, for a
// payload, in its chunk); E3DSError with the reader's fixed texts for everything else. A file
// whose root id is none of the three kinds loads without error and holds no meshes and no
// materials.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "formats/3ds/Chunk3DS.h"
#include "formats/3ds/ChunkTree3DS.h"
#include "formats/3ds/Errors3DS.h"
#include "formats/3ds/Records3DS.h"
#include "formats/3ds/Stream3DS.h"

class TFile3DS;

// The mesh records of a reader, built on first request.
class TObjectList {
 public:
  explicit TObjectList(TFile3DS& owner) : owner_(owner) {}
  // The number of triangle objects (named objects holding a 0x4100 chunk).
  int CountMeshes();
  // The record of the index-th triangle object in file order, built on first request; null for an
  // index outside 0 .. CountMeshes() - 1. The record lives until Clear.
  TMesh3DS* MeshAt(int index);
  // Hands the index-th record (built if need be) over to the caller; a later MeshAt builds it anew.
  // Lets an import free each record as soon as it is done with it.
  std::unique_ptr<TMesh3DS> TakeMesh(int index);
  void Clear() {
    objects_.clear();
    meshes_.clear();
  }

 private:
  TFile3DS& owner_;
  std::vector<TChunkNode3DS*> objects_;
  std::vector<std::unique_ptr<TMesh3DS>> meshes_;
};

// The material records of a reader, built on first request.
class TMaterialList {
 public:
  explicit TMaterialList(TFile3DS& owner) : owner_(owner) {}
  int CountMaterials();
  // Built on first request; null when the file has no materials; "Invalid index %d." for an index
  // outside 0 .. CountMaterials() - 1 otherwise.
  TMaterial3DS* MaterialAt(int index);
  // The first material whose name equals name ignoring ASCII letter case, building every material
  // up to it; null when none.
  TMaterial3DS* FindMaterial(const std::string& name);
  void Clear();

 private:
  TFile3DS& owner_;
  std::vector<std::unique_ptr<TMaterial3DS>> materials_;
  // Lower-cased names of materials 0 .. builtPrefix_ - 1 (all built), each to its first index.
  std::unordered_map<std::string, int> firstByName_;
  int builtPrefix_ = 0;
};

class TFile3DS {
 public:
  TFile3DS() = default;
  TFile3DS(const TFile3DS&) = delete;
  TFile3DS& operator=(const TFile3DS&) = delete;

  // Discards everything of the previous load, then reads the chunk tree of stream. The stream
  // stays the caller's and must outlive every payload and record request until the next Load.
  void Load(TStream3DS& stream);
  // The same over bytes in memory (through a stream the reader owns); the bytes stay the caller's.
  void Load(std::span<const std::uint8_t> bytes);

  TChunkDatabase3DS& Database() { return database_; }
  TObjectList& Objects() { return objects_; }
  TMaterialList& Materials() { return materials_; }
  // Called as the chunk tree is read; unset by default.
  void SetProgress(TProgress3DS progress) { progress_ = std::move(progress); }

  // The node's payload, decoded from the file if not held yet; null for chunks that carry nothing.
  TPayload3DS* ReadPayload(TChunkNode3DS& node);
  // The payload as T, or null when the chunk carries nothing or something else.
  template <typename T>
  T* ReadPayloadAs(TChunkNode3DS& node) {
    TPayload3DS* payload = ReadPayload(node);
    return payload ? std::get_if<T>(payload) : nullptr;
  }
  // Moves the payload, read as T, into target (left alone when the chunk carries nothing or
  // something else), then releases the payload: the record takes over the arrays.
  template <typename T>
  void TakePayload(TChunkNode3DS& node, T& target) {
    if (T* value = ReadPayloadAs<T>(node)) target = std::move(*value);
    ReleasePayload(node);
  }
  // Frees the payload (a record that took over an array has moved it out before).
  static void ReleasePayload(TChunkNode3DS& node) { node.payload.reset(); }

 private:
  void LoadFrom(TStream3DS& stream, std::unique_ptr<TStream3DS> owned);
  void ReadTree();

  TChunkDatabase3DS database_;
  TStream3DS* stream_ = nullptr;
  std::unique_ptr<TStream3DS> ownedStream_;
  TMaterialList materials_{*this};
  TObjectList objects_{*this};
  TProgress3DS progress_;
};

// Helpers over a reader's database, used by the caches above and by tools. The name lists are
// built when first asked for after a load.
const TNameList3DS& NamedObjects(TFile3DS& file);
const TNameList3DS& MaterialEntries(TFile3DS& file);
// The named objects that count as triangle objects (their subtree holds a 0x4100), in file order.
std::vector<TChunkNode3DS*> MeshObjects(TFile3DS& file);
// Fills mesh from a named object chunk; E3DSError when the database is empty or not a scene or
// project, or the object holds no direct 0x4100 chunk.
void BuildMeshRecord(TFile3DS& file, TChunkNode3DS& object, TMesh3DS& mesh);
// Fills material from the index-th material entry of MaterialEntries; E3DSError when the database is empty or of no
// known kind, the index is out of range, or the entry holds a chunk a material cannot have.
void BuildMaterialRecord(TFile3DS& file, int index, TMaterial3DS& material);

// Gives every key-framer node header the name of its parent node as an in-memory 0x80F0 child.
void NameKeyFramerParents(TFile3DS& file);
