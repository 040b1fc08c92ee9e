#include "platform/fonts/gdi/GlyphCoverage.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace {

constexpr DWORD kCmapTag = 'c' | ('m' << 8) | ('a' << 16) | ('p' << 24);  // GetFontData's byte order
constexpr WORD kMissingGlyph = 0xFFFF;                                     // GGI_MARK_NONEXISTING_GLYPHS

// Big-endian fields of a font table, none past its end.
class TableReader {
 public:
  explicit TableReader(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
  std::optional<std::uint32_t> Read(std::size_t offset, std::size_t size) const {
    if (offset > bytes_.size() || size > bytes_.size() - offset) return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i) value = (value << 8) | bytes_[offset + i];
    return value;
  }

 private:
  std::vector<std::uint8_t> bytes_;
};

std::optional<TableReader> CharacterMap(HDC dc) {
  const DWORD size = GetFontData(dc, kCmapTag, 0, nullptr, 0);
  if (size == GDI_ERROR || size == 0) return std::nullopt;
  std::vector<std::uint8_t> bytes(size);
  if (GetFontData(dc, kCmapTag, 0, bytes.data(), size) != size) return std::nullopt;
  return TableReader(std::move(bytes));
}

// The offset of the map's subtable of format 12 (every plane) for Unicode, if it has one.
std::optional<std::uint32_t> FullUnicodeSubtable(const TableReader& map) {
  const auto tables = map.Read(2, 2);
  for (std::uint32_t i = 0; tables && i < *tables; ++i) {
    const std::size_t record = 4 + 8 * static_cast<std::size_t>(i);
    const auto platform = map.Read(record, 2), encoding = map.Read(record + 2, 2), offset = map.Read(record + 4, 4);
    if (!platform || !encoding || !offset) return std::nullopt;
    const bool unicode = (*platform == 3 && *encoding == 10) || (*platform == 0 && (*encoding == 4 || *encoding == 6));
    if (unicode && map.Read(*offset, 2) == 12u) return *offset;
  }
  return std::nullopt;
}

// Characters beyond the first plane: GDI's glyph-index calls take 16-bit characters only, so the
// font's own character map is read.
bool HasGlyphBeyondFirstPlane(HDC dc, char32_t codePoint) {
  const std::optional<TableReader> map = CharacterMap(dc);
  if (!map) return false;
  const std::optional<std::uint32_t> subtable = FullUnicodeSubtable(*map);
  if (!subtable) return false;
  const auto groups = map->Read(*subtable + 12, 4);
  for (std::uint32_t g = 0; groups && g < *groups; ++g) {
    const std::size_t group = *subtable + 16 + 12 * static_cast<std::size_t>(g);
    const auto first = map->Read(group, 4), last = map->Read(group + 4, 4), glyph = map->Read(group + 8, 4);
    if (!first || !last || !glyph) return false;
    if (codePoint >= *first && codePoint <= *last) return *glyph + (codePoint - *first) != 0;
  }
  return false;
}

}  // namespace

bool HasGlyph(HDC dc, char32_t codePoint) {
  if (codePoint > 0xFFFF) return HasGlyphBeyondFirstPlane(dc, codePoint);
  const auto character = static_cast<WCHAR>(codePoint);
  WORD index = kMissingGlyph;
  return GetGlyphIndicesW(dc, &character, 1, &index, GGI_MARK_NONEXISTING_GLYPHS) == 1 && index != kMissingGlyph;
}
