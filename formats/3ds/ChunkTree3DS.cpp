// Sections: the own-data skip table; reading the tree.
#include "formats/3ds/ChunkTree3DS.h"

#include <algorithm>
#include <vector>

#include "formats/3ds/ByteReader.h"

namespace {

constexpr std::uint64_t kHeaderSize = 6;

// Offset just past a string that starts at `from`; a string cut by the chunk's end ends there.
std::uint64_t StringEnd(ByteReader data, std::uint64_t from) {
  if (from >= data.Size()) return from;
  data.Seek(from);
  data.CString();
  return data.Position();
}

// ------------------------------------------------------------------------------------------------
// The own-data skip table: how many bytes of a chunk's own data come before its sub-chunks.
// Chunks not named are leaves: their whole rest is own data.
std::uint64_t OwnDataSkip(TStream3DS& file, const TChunkNode3DS& node) {
  // clang-format off
  switch (node.id) {
    case 0x1200: case 0x2100: case 0x2D2D: case 0x2D3D: case 0x3000: case 0x3D3D: case 0x3DAA:
    case 0x3DFF: case 0x4100: case 0x4D4D: case 0x8000: case 0x8001: case 0xA010: case 0xA020:
    case 0xA030: case 0xA040: case 0xA041: case 0xA042: case 0xA050: case 0xA052: case 0xA053:
    case 0xA084: case 0xA200: case 0xA204: case 0xA210: case 0xA220: case 0xA230: case 0xA33A:
    case 0xA33C: case 0xA33D: case 0xA33E: case 0xA340: case 0xA342: case 0xA344: case 0xA346:
    case 0xA348: case 0xA34A: case 0xA34C: case 0xAFFF: case 0xB000: case 0xB001: case 0xB002:
    case 0xB003: case 0xB004: case 0xB005: case 0xB006: case 0xB007: case 0xC23D:
      return 0;
    case 0x1100: case 0x3080: case 0x4000: case 0x4181: case 0xA000: case 0xA300: case 0xB011:
      return StringEnd(ChunkOwnData(file, node), 0);
    case 0xB010: return StringEnd(ChunkOwnData(file, node), 0) + 6;
    case 0xB00A: return StringEnd(ChunkOwnData(file, node), 2) + 4;
    case 0x0030: case 0x1420: case 0x1430: case 0xB030: return 2;
    case 0x0011: return 3;
    case 0x0002: case 0x0031: case 0x0100: case 0x1300: case 0x1400: case 0x1410: case 0x3D3E:
    case 0xB009: case 0xB015: case 0xD000:
      return 4;
    case 0xB008: return 8;
    case 0x4641: return 10;
    case 0x0010: case 0x1500: case 0x4600: case 0xA310: case 0xB013: return 12;
    case 0x7001: return 14;
    case 0x2200: case 0x2300: case 0x2302: case 0x3010: case 0x3020: case 0x3030: case 0x3040:
    case 0x3050: case 0x3060:
      return 16;
    case 0x4610: return 20;
    case 0xB014: return 24;
    case 0x3070: return 28;
    case 0x4700: return 32;
    case 0x4160: return 48;
    case 0x4120: {
      ByteReader data = ChunkOwnData(file, node);
      return data.Size() < 2 ? 2 : 2 + 8 * std::uint64_t{data.U16()};
    }
    default:
      return node.length < kHeaderSize ? 0 : node.length - kHeaderSize;
  }
  // clang-format on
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
