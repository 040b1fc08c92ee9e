#include "platform/fonts/FontLookup.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>

namespace {

struct StandIn {
  const char* windowsName;
  const char* family;
};

// Keys are lower case because lookups lower the name first.
constexpr StandIn kStandIns[] = {
    {"arial", "Liberation Sans"},
    {"times new roman", "Liberation Serif"},
    {"courier new", "Liberation Mono"},
    {"ms sans serif", "DejaVu Sans"},
};

std::string Lower(std::string text) {
  // The cast to unsigned char keeps std::tolower defined for bytes above 0x7F.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// These deleters let fontconfig objects be freed on every path, including when an exception is
// thrown.
struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

struct FontSetDeleter {
  void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using FontSet = std::unique_ptr<FcFontSet, FontSetDeleter>;

// extra: adds what the query asks for beyond family and style, before the configuration's
// substitutions run.
Pattern Query(const std::string& family, TFontStyles style, const std::function<void(FcPattern*)>& extra = {}) {
  Pattern pattern(FcPatternCreate());
  if (!pattern) throw std::runtime_error("fontconfig: cannot create a pattern");
  // Only scalable fonts are asked for, since their outlines are extruded and rasterised at any
  // size.
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, (style & fsBold) != 0 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, (style & fsItalic) != 0 ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  if (extra) extra(pattern.get());
  // Configuration substitutions run before the defaults are filled in, which is the order
  // fontconfig expects before matching. The extra properties are already present, so both steps
  // see them.
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  return pattern;
}

// A match may carry several family names, and any one of them that matches case-insensitively
// counts.
bool HasFamily(FcPattern* match, const std::string& family) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
    if (Lower(reinterpret_cast<const char*>(name)) == Lower(family)) return true;
  return false;
}

void LoadConfiguration() {
  // Called before every lookup so that no caller has to initialise fontconfig first.
  if (!FcInit()) throw std::runtime_error("fontconfig: cannot load its configuration");
}

}  // namespace

std::string StandInFamily(const std::string& windowsName) {
  const std::string key = Lower(windowsName);
  for (const StandIn& standIn : kStandIns)
    if (key == standIn.windowsName) return standIn.family;
  // An unknown name is returned unchanged, keeping its case.
  return windowsName;
}

FontFile FindFontFile(const std::string& windowsName, TFontStyles style) {
  LoadConfiguration();
  const std::string family = StandInFamily(windowsName);
  Pattern query = Query(family, style);
  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(nullptr, query.get(), &result));
  // A match of another family means fontconfig substituted, and that is refused here.
  if (!match || !HasFamily(match.get(), family)) throw FontNotInstalledError(windowsName, family);
  FcChar8* path = nullptr;
  int index = 0;
  if (FcPatternGetString(match.get(), FC_FILE, 0, &path) != FcResultMatch)
    throw FontNotInstalledError(windowsName, family);
  // A missing index leaves 0, the first face in the file.
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
  // path points into the match, and it is copied into a std::string before match is destroyed at
  // return.
  return {reinterpret_cast<const char*>(path), index, family, style};
}

// Colour bitmap faces (emoji fonts such as Noto Color Emoji) have no outlines to extrude: only
// outline faces whose character set holds the character count.
std::optional<FontFile> FindFallbackFontFile(const FontFile& font, char32_t codePoint) {
  LoadConfiguration();
  // The character set and outline flag ask fontconfig to rank faces that can draw the character
  // and be extruded first.
  Pattern query = Query(font.family, font.style, [codePoint](FcPattern* pattern) {
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, codePoint);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcCharSetDestroy(wanted);
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
  });
  FcResult result = FcResultNoMatch;
  // With trimming off, the sorted set can still contain fonts without the character or without
  // outlines. That is why each candidate is checked below.
  const FontSet sorted(FcFontSort(nullptr, query.get(), FcFalse, nullptr, &result));
  if (!sorted) return std::nullopt;
  for (int i = 0; i < sorted->nfont; ++i) {
    FcPattern* candidate = sorted->fonts[i];
    FcCharSet* characters = nullptr;
    FcBool outline = FcFalse;
    FcChar8* path = nullptr;
    FcChar8* family = nullptr;
    int index = 0;
    // Skips candidates that lack the character, are not outline fonts, or report no file or
    // family.
    if (FcPatternGetCharSet(candidate, FC_CHARSET, 0, &characters) != FcResultMatch ||
        !FcCharSetHasChar(characters, codePoint) || FcPatternGetBool(candidate, FC_OUTLINE, 0, &outline) != FcResultMatch ||
        !outline || FcPatternGetString(candidate, FC_FILE, 0, &path) != FcResultMatch ||
        FcPatternGetString(candidate, FC_FAMILY, 0, &family) != FcResultMatch)
      continue;
    FcPatternGetInteger(candidate, FC_INDEX, 0, &index);
    // Reports the candidate's own family name and keeps the requested style.
    return FontFile{reinterpret_cast<const char*>(path), index, reinterpret_cast<const char*>(family), font.style};
  }
  return std::nullopt;
}
