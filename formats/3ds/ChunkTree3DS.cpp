// Sections: the own data before the sub-chunks; reading the tree.
#include "formats/3ds/ChunkTree3DS.h"

#include <algorithm>
#include <vector>

#include "formats/3ds/ByteReader.h"
#include "formats/3ds/ChunkKinds3DS.h"

namespace {

constexpr std::uint64_t kHeaderSize = 6;

// Offset just past a string that starts at `from`; a string cut by the chunk's end ends there.
std::uint64_t StringEnd(ByteReader data, std::uint64_t from) {
  if (from >= data.Size()) return from;
  data.Seek(from);
  data.CString();
  return data.Position();
}

// How many bytes of a chunk's own data come before its sub-chunks, by its row in the chunk table.
std::uint64_t OwnDataSkip(TStream3DS& file, const TChunkNode3DS& node) {
  const TOwnData3DS ownData = ChunkKind3DS(node.id).ownData;
  switch (ownData.kind) {
    case TOwnDataKind3DS::kFixed: return ownData.bytes;
    case TOwnDataKind3DS::kString: return StringEnd(ChunkOwnData(file, node), 0);
    case TOwnDataKind3DS::kNodeHeader: return StringEnd(ChunkOwnData(file, node), 0) + 6;
    case TOwnDataKind3DS::kKeyFramerHeader: return StringEnd(ChunkOwnData(file, node), 2) + 4;
    case TOwnDataKind3DS::kFaceList: {
      ByteReader data = ChunkOwnData(file, node);
      return data.Size() < 2 ? 2 : 2 + 8 * std::uint64_t{data.U16()};
    }
    case TOwnDataKind3DS::kLeaf: break;
  }
  return node.length < kHeaderSize ? 0 : node.length - kHeaderSize;
}

// ------------------------------------------------------------------------------------------------
// Reading the tree. An explicit stack instead of recursion: nesting depth is up to the file.

// The children of one parent still to read: from cursor to end (file offsets).
struct Level {
  TChunkNode3DS* parent;
  std::uint64_t cursor;
  std::uint64_t end;
  bool extended;  // inside 0x8001: only 0x8002..0x800F are accepted, each a leaf
};

struct Header {
  std::uint16_t id;
  std::uint32_t length;
};

Header ReadHeader(TStream3DS& file, std::uint64_t position) {
  ByteReader reader(file, position, position + kHeaderSize);
  if (reader.FileOffset() != position) throw EReadError(reader.FileOffset());
  const std::uint16_t id = reader.U16();
  return {id, reader.U32()};
}

class TreeReader {
 public:
  TreeReader(TStream3DS& file, TChunkDatabase3DS& db, const TProgress3DS& progress)
      : file_(file), db_(db), progress_(progress) {}

  void Read(TChunkNode3DS& root) {
    Open(root);
    while (!levels_.empty()) Step();
  }

 private:
  void Open(TChunkNode3DS& parent) {
    const bool extended = parent.id == chunk3ds::kXData;
    levels_.push_back({&parent, parent.position + kHeaderSize + OwnDataSkip(file_, parent), parent.End(), extended});
  }

  void Step() {
    Level& level = levels_.back();
    if (level.cursor >= level.end) return levels_.pop_back();
    if (progress_) progress_(static_cast<std::int32_t>(level.cursor), 0);
    const Header header = ReadHeader(file_, level.cursor);
    const bool fits = header.length >= kHeaderSize && level.cursor + header.length <= level.end;
    if (level.extended) return StepExtended(level, header, fits);
    if (!fits) return levels_.pop_back();
    TChunkNode3DS& node = Append(level, header);
    Open(node);
  }

  // Extended data ends at the first chunk that is not an extended-data string; a chunk that does
  // not fit is passed over header by header.
  void StepExtended(Level& level, Header header, bool fits) {
    if (header.id < 0x8002 || header.id > 0x800F) return levels_.pop_back();
    if (!fits) {
      level.cursor += kHeaderSize;
      return;
    }
    Append(level, header);
  }

  TChunkNode3DS& Append(Level& level, Header header) {
    TChunkNode3DS& node = db_.AddNode(level.parent);
    node.id = header.id;
    node.length = header.length;
    node.position = static_cast<std::uint32_t>(level.cursor);
    level.cursor = node.End();
    return node;
  }

  TStream3DS& file_;
  TChunkDatabase3DS& db_;
  const TProgress3DS& progress_;
  std::vector<Level> levels_;
};

}  // namespace

ByteReader ChunkOwnData(TStream3DS& file, const TChunkNode3DS& node) {
  return ByteReader(file, node.position + kHeaderSize, std::max(node.End(), node.position + kHeaderSize));
}

void ReadChunkTree(TStream3DS& file, TChunkDatabase3DS& db, TChunkNode3DS& root,
                   const TProgress3DS& progress) {
  TreeReader(file, db, progress).Read(root);
}
