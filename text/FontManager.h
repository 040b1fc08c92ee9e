#pragma once
// Glyph display lists shared by every extruded text in the process. An entry holds the glyphs of
// one key: font name (ASCII letter case ignored), style, extrusion, allowed deviation, first and
// last code point. Entries are counted references; the lists go when the last user lets go.
//
// Glyphs are keyed by Unicode code point and each is built the first time a text asks for its
// character (BuildGlyphs): a line of text uses a dozen characters, and building a whole range
// made the start of the saver wait for outlines nobody draws. The first 256 code points of the
// range have a block of lists made with the entry; a character beyond them gets a list when it is
// built.
//
// Everything runs on the GUI thread; nothing is locked. The manager lives from its first use to
// the end of the program.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/fonts/FontStyle.h"
#include "platform/fonts/OutlineExtruder.h"
#include "glscene/GLContextHandles.h"

class TFontEntry;

// A user of entries. Told directly (in place of a registered window message) when an entry it
// holds goes away; it must then forget the entry.
class TFontManagerClient {
 public:
  virtual void FontEntryGone(TFontEntry* entry) = 0;

 protected:
  ~TFontManagerClient() = default;
};

// what() is one of the manager's two fixed texts; Detail() says what lay behind it.
class FontManagerError : public std::runtime_error {
 public:
  FontManagerError(const std::string& text, std::string detail) : std::runtime_error(text), detail_(std::move(detail)) {}
  const std::string& Detail() const { return detail_; }

 private:
  std::string detail_;
};

// A built glyph: its list, its metrics in em units and the face that drew it.
struct TEntryGlyph {
  GLuint List = 0;
  BuiltGlyph Built;
};

class TFontEntry {
 public:
  std::string Name;
  // Lists made for characters beyond the block (first list, count), deleted with it (so declared
  // before the handle that deletes them).
  std::vector<std::pair<GLuint, int>> MoreLists;
  // The first list of the block; reads 0 outside the context the lists were made in.
  TGLVirtualHandle ListHandle;
  TFontStyles Style = 0;
  float Extrusion = 0;
  int RefCount = 0;
  float AllowedDeviation = 0;
  char32_t FirstChar = 0;
  char32_t LastChar = 0;
  // The font file the name and style resolved to when the block was made.
  FontFile Font;
  // The glyphs built so far in the block's context.
  std::map<char32_t, TEntryGlyph> Glyphs;
  std::vector<TFontManagerClient*> Clients;

  // None until the character's glyph is built.
  const TEntryGlyph* Glyph(char32_t codePoint) const;
  bool InRange(char32_t codePoint) const { return codePoint >= FirstChar && codePoint <= LastChar; }
};

class TFontManager {
 public:
  TFontManager() = default;
  // Frees every entry's lists (in their context) and tells its clients.
  ~TFontManager();
  TFontManager(const TFontManager&) = delete;
  TFontManager& operator=(const TFontManager&) = delete;

  static TFontManager& Instance();

  // The entry for the key, counted once more for client, with its block of (empty) lists made in
  // the current context if it is not there. first..last within 0..U+10FFFF, first <= last.
  // Throws FontManagerError "FontManager: no more display lists available" or "FontManager: font
  // creation failed" (a font that is not installed, an unreadable font file); a failed call
  // leaves the counts and lists as they were before it.
  TFontEntry* GetFontBase(const std::string& name, TFontStyles style, float extrusion, float deviation,
                          char32_t first, char32_t last, TFontManagerClient* client);
  // Builds the glyph lists and metrics of the characters of text that lie in the entry's range
  // and are not built yet, in the current context, whose block the entry must hold. Throws
  // FontManagerError "FontManager: font creation failed" when a font file cannot be read, or "no
  // more display lists available"; the characters it did not finish stay unbuilt, so a later call
  // tries them again.
  static void BuildGlyphs(TFontEntry& entry, std::u32string_view text);
  // Counts one user less; with a client, tells it the entry is gone and forgets it. At count 0
  // the lists are deleted, remaining clients told, and the entry freed. Nothing for no entry.
  void Release(TFontEntry* entry, TFontManagerClient* client);

  int EntryCount() const { return static_cast<int>(entries_.size()); }

 private:
  TFontEntry* Find(const std::string& name, TFontStyles style, float extrusion, float deviation, char32_t first,
                   char32_t last) const;
  TFontEntry& AddEntry(const std::string& name, TFontStyles style, float extrusion, float deviation, char32_t first,
                       char32_t last);
  static void BuildLists(TFontEntry& entry);
  void Forget(TFontEntry* entry, TFontManagerClient* client, bool tellClient);
  void Remove(TFontEntry* entry);

  std::vector<std::unique_ptr<TFontEntry>> entries_;
};
