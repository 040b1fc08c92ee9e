#pragma once
// Model file readers and the process-wide registry that picks one by file extension.
//
// Streams: a reader reads a std::istream from its current position (a text reader may read it
// whole into memory) and a writer writes a std::ostream. Tests and fuzzers hand readers a
// std::istringstream. Files come as a TModelFile (ModelFile.h), usually mapped into memory.
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "mesh/MeshTypes.h"

class TMeshModel;
class TModelFile;

enum TDataFileCapability : unsigned { dfcRead = 1u << 0, dfcWrite = 1u << 1 };

// A reader lives for one read or write: the model creates it with itself as owner, sets the
// source name and normals orientation, calls ReadModelFile, ReadModel or WriteModel once and
// frees it. Bad data throws an EMeshError (MeshErrors.h); what was added to the model before the
// error stays.
class TVectorFile {
 public:
  explicit TVectorFile(TMeshModel& owner) : owner_(owner) {}
  TVectorFile(const TVectorFile&) = delete;
  TVectorFile& operator=(const TVectorFile&) = delete;
  virtual ~TVectorFile() = default;

  TMeshModel& Owner() const { return owner_; }
  const std::string& SourceName() const { return sourceName_; }
  void SetSourceName(const std::string& name) { sourceName_ = name; }
  TMeshNormalsOrientation NormalsOrientation() const { return normalsOrientation_; }
  void SetNormalsOrientation(TMeshNormalsOrientation orientation) { normalsOrientation_ = orientation; }

  virtual unsigned Capabilities() const { return dfcRead; }
  virtual void ReadModel(std::istream& stream) = 0;
  // Reads the file's bytes from its start; by default ReadModel(file.Stream()). A reader may
  // instead read file.Bytes() in place when the file is held in memory (the bytes live until the
  // call returns) and fall back to the stream otherwise, as the SMD and 3DS readers do.
  virtual void ReadModelFile(TModelFile& file);
  // Readers without dfcWrite throw EMeshError("Saving is not supported").
  virtual void WriteModel(std::ostream& stream);

 private:
  TMeshModel& owner_;
  std::string sourceName_;
  TMeshNormalsOrientation normalsOrientation_ = mnoDefault;
};

// Makes a reader of one class for owner.
using TVectorFileClass = std::unique_ptr<TVectorFile> (*)(TMeshModel& owner);

template <class T>
std::unique_ptr<TVectorFile> CreateVectorFile(TMeshModel& owner) {
  return std::make_unique<T>(owner);
}

struct TVectorFileFormat {
  std::string Extension;  // lower case, no dot
  std::string Description;
  TVectorFileClass VectorFileClass = nullptr;
  int DescResID = 0;
};

// Appends an entry; the extension is stored lower-case. Registration happens once at program
// start on the main thread (formats/RegisterMeshFormats.h); there is no locking.
void RegisterMeshFormat(const std::string& extension, const std::string& description,
                        TVectorFileClass vectorFileClass);
// Entries in registration order.
const std::vector<TVectorFileFormat>& MeshFormats();
// The extension of fileName: what follows the last dot of its last path component, "" without.
std::string MeshFileExtension(const std::string& fileName);
// The reader class of the newest entry whose extension equals fileName's, compared lower-case.
// Throws EInvalidVectorFile("Unknown file extension (EXT), maybe you forgot to add the support
// unit to your uses? (GLFileEXT?)") otherwise.
TVectorFileClass FindMeshFormat(const std::string& fileName);
