/*
 * Keeps one process-wide list of font entries, each owning a block of display lists and the glyphs
 * built into it. GetFontBase finds or adds the entry for the whole key, counts the caller and
 * records the client, and makes the block when the current context has none. BuildGlyphs must then
 * run in that context before a character can be drawn. Release, Forget and the destructor delete
 * the lists and tell the clients, and the last release frees the entry.
 */
#include "text/FontManager.h"

#include <GL/gl.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <set>

#include "platform/fonts/FontLookup.h"

namespace {

// The four-iterator equal makes names of different lengths unequal, and the unsigned char
// parameters keep bytes of non-ASCII names from reaching tolower as negative values.
bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kBlockSize = 256;

// Example: range 32..126 gives 95 lists; 32..0x10FFFF gives 256.
int BlockSize(const TFontEntry& entry) {
  return static_cast<int>(std::min<char32_t>(entry.LastChar - entry.FirstChar + 1, kBlockSize));
}

void TellGone(TFontEntry& entry) {
  // Loops over a copy, so a client that changes Clients from FontEntryGone, for instance by
  // releasing, cannot disturb the loop.
  const std::vector<TFontManagerClient*> clients = entry.Clients;
  for (TFontManagerClient* client : clients) client->FontEntryGone(&entry);
}

}  // namespace

const TEntryGlyph* TFontEntry::Glyph(char32_t codePoint) const {
  const auto found = Glyphs.find(codePoint);
  return found == Glyphs.end() ? nullptr : &found->second;
}

TFontManager::~TFontManager() {
  for (const auto& entry : entries_) {
    entry->ListHandle.DestroyHandle();
    TellGone(*entry);
  }
}

TFontManager& TFontManager::Instance() {
  static TFontManager manager;
  return manager;
}

TFontEntry* TFontManager::Find(const std::string& name, TFontStyles style, float extrusion, float deviation,
                               char32_t first, char32_t last) const {
  // Extrusion and deviation must match exactly as floats; any difference makes a separate entry.
  for (const auto& entry : entries_)
    if (SameNameIgnoringCase(entry->Name, name) && entry->Style == style && entry->Extrusion == extrusion &&
        entry->AllowedDeviation == deviation && entry->FirstChar == first && entry->LastChar == last)
      return entry.get();
  return nullptr;
}

TFontEntry& TFontManager::AddEntry(const std::string& name, TFontStyles style, float extrusion, float deviation,
                                   char32_t first, char32_t last) {
  auto entry = std::make_unique<TFontEntry>();
  entry->Name = name;
  entry->Style = style;
  entry->Extrusion = extrusion;
  entry->AllowedDeviation = deviation;
  entry->FirstChar = first;
  entry->LastChar = last;
  return *entries_.emplace_back(std::move(entry));
}

TFontEntry* TFontManager::GetFontBase(const std::string& name, TFontStyles style, float extrusion, float deviation,
                                      char32_t first, char32_t last, TFontManagerClient* client) {
  assert(first <= last && last <= kLastCodePoint && "TFontManager::GetFontBase(): bad character range");
  TFontEntry* entry = Find(name, style, extrusion, deviation, first, last);
  if (entry == nullptr) entry = &AddEntry(name, style, extrusion, deviation, first, last);
  // A client already listed is counted again but not added twice. Only a newly added one is taken
  // out again on failure.
  const bool newClient = client != nullptr && std::find(entry->Clients.begin(), entry->Clients.end(), client) ==
                                                  entry->Clients.end();
  // Counted before building, so Forget's decrement in the catch brings the count back.
  ++entry->RefCount;
  if (newClient) entry->Clients.push_back(client);
  // The handle reads 0 outside the context its lists were made in, so a call from another context
  // builds a fresh block.
  if (entry->ListHandle.Handle() != 0) return entry;
  try {
    BuildLists(*entry);
  } catch (...) {
    // Undo this call: the next draw tries again from the same state.
    entry->ListHandle.DestroyHandle();
    // If the count falls to 0, the entry is freed here, and the rethrow must not touch it.
    Forget(entry, newClient ? client : nullptr, false);
    throw;
  }
  return entry;
}

void TFontManager::BuildLists(TFontEntry& entry) {
  try {
    // The font is resolved before glGenLists, so a missing font allocates no lists.
    entry.Font = FindFontFile(entry.Name, entry.Style);
  } catch (const std::exception& error) {
    throw FontManagerError("FontManager: font creation failed", error.what());
  }
  const int count = BlockSize(entry);
  const GLuint base = glGenLists(count);
  if (base == 0) throw FontManagerError("FontManager: no more display lists available", entry.Name);
  entry.ListHandle.OnAllocate = [base] { return base; };
  // The entry is captured by reference, so the lists made beyond the block are deleted together
  // with the block.
  entry.ListHandle.OnDestroy = [&entry, count](TGLuint first) {
    glDeleteLists(first, count);
    for (const auto& [more, moreCount] : entry.MoreLists) glDeleteLists(more, moreCount);
    entry.MoreLists.clear();
  };
  entry.ListHandle.AllocateHandle();
  // Glyphs and lists from another context are dropped; each glyph is rebuilt when a text asks for
  // it again.
  entry.Glyphs.clear();
  entry.MoreLists.clear();
}

// Every missing character is built by one call, which reads each font file once.
void TFontManager::BuildGlyphs(TFontEntry& entry, std::u32string_view text) {
  std::set<char32_t> wanted;
  for (const char32_t c : text)
    if (entry.InRange(c) && !entry.Glyphs.contains(c)) wanted.insert(c);
  if (wanted.empty()) return;
  const auto base = static_cast<GLuint>(entry.ListHandle.Handle());
  // Example: FirstChar 32 with a range to 0x10FFFF gives blockEnd 288. A Greek letter then lies
  // beyond it and takes one of the lists from the single glGenLists below.
  const char32_t blockEnd = entry.FirstChar + static_cast<char32_t>(BlockSize(entry));
  const auto beyondBlock = static_cast<int>(std::count_if(wanted.begin(), wanted.end(), [blockEnd](char32_t c) { return c >= blockEnd; }));
  GLuint more = 0;
  if (beyondBlock > 0) {
    more = glGenLists(beyondBlock);
    if (more == 0) throw FontManagerError("FontManager: no more display lists available", entry.Name);
    entry.MoreLists.emplace_back(more, beyondBlock);
  }
  std::vector<GlyphRequest> requests;
  // The set is sorted, so characters beyond the block take consecutive lists in code point order.
  for (const char32_t c : wanted) requests.push_back({c, c < blockEnd ? base + (c - entry.FirstChar) : more++});
  std::vector<BuiltGlyph> built;
  try {
    built = BuildGlyphLists(entry.Font, requests, entry.AllowedDeviation, entry.Extrusion);
  } catch (const std::exception& error) {
    throw FontManagerError("FontManager: font creation failed", error.what());
  }
  // Glyphs are stored only after the whole batch is built, so a throw leaves every wanted
  // character unbuilt. Its lists stay in MoreLists and go with the block.
  for (std::size_t k = 0; k < requests.size(); ++k)
    entry.Glyphs.emplace(requests[k].codePoint, TEntryGlyph{requests[k].list, std::move(built[k])});
}

void TFontManager::Release(TFontEntry* entry, TFontManagerClient* client) {
  if (entry == nullptr) return;
  Forget(entry, client, true);
}

void TFontManager::Forget(TFontEntry* entry, TFontManagerClient* client, bool tellClient) {
  --entry->RefCount;
  if (client != nullptr) {
    if (tellClient) client->FontEntryGone(entry);
    std::erase(entry->Clients, client);
  }
  if (entry->RefCount > 0) return;
  entry->ListHandle.DestroyHandle();
  TellGone(*entry);
  Remove(entry);
}

void TFontManager::Remove(TFontEntry* entry) {
  // Destroying the unique_ptr frees the entry, so no pointer to it may be used afterwards.
  std::erase_if(entries_, [entry](const std::unique_ptr<TFontEntry>& held) { return held.get() == entry; });
}
