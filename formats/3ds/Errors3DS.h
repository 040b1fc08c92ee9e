#pragma once
// The 3DS reader's exception: a fixed message text, and beside it the file offset of the chunk
// concerned when there is one (also as the place, "offset N"). Line breaks inside the texts are
// carriage returns.
#include <cstdint>
#include <optional>
#include <string>

#include "mesh/MeshErrors.h"

class E3DSError : public EMeshError {
 public:
  explicit E3DSError(const std::string& text, std::optional<std::uint64_t> offset = std::nullopt)
      : EMeshError(text, offset ? "offset " + std::to_string(*offset) : std::string()), offset_(offset) {}
  // File offset of the chunk the error is about, when the error concerns one chunk.
  std::optional<std::uint64_t> Offset() const { return offset_; }

 private:
  std::optional<std::uint64_t> offset_;
};

namespace errors3ds {
inline constexpr const char* kNotEnoughMemory = "Not enough memory to complete operation.";
inline constexpr const char* kInvalidChunk =
    "An invalid Chunk structure was encountered while reading\r"
    "the database. Usually caused by a corrupt database or file.";
inline constexpr const char* kNotCreated = "The database passed as an argument has not be created yet.";
inline constexpr const char* kWrongKind =
    "The database passed as an argument is the wrong kind of\rdatabase for this function.";
inline constexpr const char* kNotMeshObject =
    "The Name passed to the functions exists but is not the type of object asked for.\r"
    "For example asking for a mesh object with the GetCameraByName3DS function.";
// "Invalid index %d." with the index.
std::string InvalidIndex(int index);
}  // namespace errors3ds
