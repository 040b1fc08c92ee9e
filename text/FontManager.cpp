#include "text/FontManager.h"

#include <GL/gl.h>

#include <algorithm>
#include <cassert>
#include <cctype>

#include "platform/fonts/FontLookup.h"

namespace {

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

void TellGone(TFontEntry& entry) {
  const std::vector<TFontManagerClient*> clients = entry.Clients;
  for (TFontManagerClient* client : clients) client->FontEntryGone(&entry);
}

}  // namespace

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
                               int first, int last) const {
  for (const auto& entry : entries_)
    if (SameNameIgnoringCase(entry->Name, name) && entry->Style == style && entry->Extrusion == extrusion &&
        entry->AllowedDeviation == deviation && entry->FirstChar == first && entry->LastChar == last)
      return entry.get();
  return nullptr;
}

TFontEntry& TFontManager::AddEntry(const std::string& name, TFontStyles style, float extrusion, float deviation,
                                   int first, int last) {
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
                                      int first, int last, TFontManagerClient* client) {
  assert(0 <= first && first <= last && last <= 255 && "TFontManager::GetFontBase(): bad character range");
  TFontEntry* entry = Find(name, style, extrusion, deviation, first, last);
  if (entry == nullptr) entry = &AddEntry(name, style, extrusion, deviation, first, last);
  const bool newClient = client != nullptr && std::find(entry->Clients.begin(), entry->Clients.end(), client) ==
                                                  entry->Clients.end();
  ++entry->RefCount;
  if (newClient) entry->Clients.push_back(client);
  if (entry->ListHandle.Handle() != 0) return entry;
  try {
    BuildLists(*entry);
  } catch (...) {
    // Undo this call: the next draw tries again from the same state.
    entry->ListHandle.DestroyHandle();
    Forget(entry, newClient ? client : nullptr, false);
    throw;
  }
  return entry;
}

void TFontManager::BuildLists(TFontEntry& entry) {
  try {
    entry.Font = FindFontFile(entry.Name, entry.Style);
  } catch (const std::exception& error) {
    throw FontManagerError("FontManager: font creation failed", error.what());
  }
  const int count = entry.LastChar - entry.FirstChar + 1;
  const GLuint base = glGenLists(count);
  if (base == 0) throw FontManagerError("FontManager: no more display lists available", entry.Name);
  entry.ListHandle.OnAllocate = [base] { return base; };
  entry.ListHandle.OnDestroy = [count](TGLuint first) { glDeleteLists(first, count); };
  entry.ListHandle.AllocateHandle();
  entry.GlyphMetrics = {};
  entry.GlyphBuilt.reset();
}

// Consecutive missing codes are built by one call, which reads the font file once.
void TFontManager::BuildGlyphs(TFontEntry& entry, std::string_view text) {
  std::bitset<256> wanted;
  for (const char c : text) {
    const int code = static_cast<unsigned char>(c);
    if (code >= entry.FirstChar && code <= entry.LastChar) wanted.set(static_cast<std::size_t>(code - entry.FirstChar));
  }
  wanted &= ~entry.GlyphBuilt;
  const auto base = static_cast<GLuint>(entry.ListHandle.Handle());
  for (std::size_t k = 0; k < wanted.size();) {
    if (!wanted[k]) {
      ++k;
      continue;
    }
    std::size_t end = k;
    while (end < wanted.size() && wanted[end]) ++end;
    try {
      BuildGlyphLists(entry.Font, entry.FirstChar + static_cast<int>(k), static_cast<int>(end - k),
                      base + static_cast<GLuint>(k), entry.AllowedDeviation, entry.Extrusion, &entry.GlyphMetrics[k]);
    } catch (const std::exception& error) {
      throw FontManagerError("FontManager: font creation failed", error.what());
    }
    for (; k < end; ++k) entry.GlyphBuilt.set(k);
  }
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
  std::erase_if(entries_, [entry](const std::unique_ptr<TFontEntry>& held) { return held.get() == entry; });
}
