/*
 * Tests that TFontManager shares one font entry among users and builds its glyphs. Each
 * acquisition counts a reference, and each client is listed once. A release tells only the client
 * that let go. The entry's GL display lists are deleted when its last user lets go or when the
 * manager itself is destroyed. The fixture makes a small offscreen GL context before each test so
 * that list creation and `glIsList` have a current context. `Client` records every entry it is
 * told has gone.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/fonts/FontLookup.h"
#include "platform/gl/OffscreenContext.h"
#include "text/FontManager.h"

namespace {

// Records each entry it is told about, in the order the notifications arrive, so tests can check
// who was told and how often.
struct Client final : TFontManagerClient {
  std::vector<TFontEntry*> gone;
  void FontEntryGone(TFontEntry* entry) override { gone.push_back(entry); }
};

class FontManager : public ::testing::Test {
 protected:
  void SetUp() override { context = std::make_unique<OffscreenGLContext>(8, 8); }
  // Every acquisition uses the same style, the same numeric arguments and the code range 32..127,
  // so only the name and the client vary between calls.
  TFontEntry* Acquire(TFontManager& manager, Client* client, const char* name = "Arial") {
    return manager.GetFontBase(name, fsBold, 0.1f, 0, 32, 127, client);
  }
  std::unique_ptr<OffscreenGLContext> context;
};

TEST_F(FontManager, CountsUsersAndTellsEachOneItLetsGo) {
  TFontManager manager;
  Client a, b;
  TFontEntry* entry = Acquire(manager, &a);
  EXPECT_EQ(entry, Acquire(manager, &b, "aRIAL"));
  EXPECT_EQ(entry, Acquire(manager, &b));
  // Three acquisitions give a count of three even though b asked twice.
  EXPECT_EQ(3, entry->RefCount);
  EXPECT_EQ((std::vector<TFontManagerClient*>{&a, &b}), entry->Clients) << "a client is listed once";
  const GLuint lists = entry->ListHandle.Handle();
  // Lists are indexed from the block's first code, so 'A' (65) sits at base + 33.
  EXPECT_EQ(GL_TRUE, glIsList(lists + 'A' - 32));

  manager.Release(entry, &a);
  EXPECT_EQ(std::vector<TFontEntry*>{entry}, a.gone);
  EXPECT_TRUE(b.gone.empty());
  // A null client drops a reference but notifies nobody; one reference is left, so the entry
  // stays.
  manager.Release(entry, nullptr);
  EXPECT_EQ(1, manager.EntryCount());
  // The third release brings the count to zero, which removes the entry and deletes its lists.
  manager.Release(entry, &b);
  EXPECT_EQ(0, manager.EntryCount());
  EXPECT_EQ(GL_FALSE, glIsList(lists + 'A' - 32));
  // A null entry is accepted, and the test expects nothing to happen.
  manager.Release(nullptr, &a);
}

// Codes outside the block would name lists that belong to someone else.
TEST_F(FontManager, BuildsTheGlyphsAskedForThatLieInItsRange) {
  TFontManager manager;
  Client a;
  TFontEntry* entry = Acquire(manager, &a);  // codes 32..127
  EXPECT_TRUE(entry->Glyphs.empty());
  // The literal is split after \x3A9 so "A" is not read as another hex digit. Only 'C' and 'A' lie
  // in 32..127, and the repeated 'A' is built once, giving 2 glyphs.
  TFontManager::BuildGlyphs(*entry, U"CA\x01\xE9\x3A9" "A");
  EXPECT_EQ(2u, entry->Glyphs.size());
  EXPECT_GT(entry->Glyph('A')->Built.metrics.gmfCellIncX, 0);
  // A glyph's list is the block base plus its code minus the first code: 'C' (67) is base + 35.
  EXPECT_EQ(entry->ListHandle.Handle() + 'C' - 32, entry->Glyph('C')->List);
  EXPECT_EQ(nullptr, entry->Glyph('B'));
  manager.Release(entry, &a);
}

// Characters past the block's 256 get lists of their own, which go with the block.
TEST_F(FontManager, GivesCharactersBeyondTheBlockListsOfTheirOwn) {
  TFontManager manager;
  Client a;
  // The range covers every Unicode code point, so the block holds codes 0..255.
  TFontEntry* entry = manager.GetFontBase("Arial", fsBold, 0.1f, 0, 0, 0x10FFFF, &a);
  TFontManager::BuildGlyphs(*entry, U"a\x3A9\x416\x1F600");
  // U+03A9 was built by the first call; U+011F (287) is new, so 4 + 1 = 5 glyphs.
  TFontManager::BuildGlyphs(*entry, U"\x3A9\x11F");  // one built before, one new
  ASSERT_EQ(5u, entry->Glyphs.size());
  std::vector<GLuint> lists;
  for (const char32_t c : std::u32string_view(U"a\x3A9\x416\x1F600\x11F")) {
    const TEntryGlyph* glyph = entry->Glyph(c);
    ASSERT_NE(nullptr, glyph) << static_cast<unsigned>(c);
    EXPECT_GT(glyph->Built.metrics.gmfCellIncX, 0) << static_cast<unsigned>(c);
    EXPECT_EQ(GL_TRUE, glIsList(glyph->List)) << static_cast<unsigned>(c);
    lists.push_back(glyph->List);
  }
  std::sort(lists.begin(), lists.end());
  // After sorting, `std::unique` returns end only if no two characters share a list.
  EXPECT_EQ(lists.end(), std::unique(lists.begin(), lists.end())) << "one list a character";
  manager.Release(entry, &a);
  // Releasing the last user also deletes the lists made for codes past the block.
  for (const GLuint list : lists) EXPECT_EQ(GL_FALSE, glIsList(list));
}

TEST_F(FontManager, ItsEndFreesTheListsAndTellsTheClients) {
  Client a;
  GLuint lists = 0;
  {
    TFontManager manager;
    lists = Acquire(manager, &a)->ListHandle.Handle();
  }
  EXPECT_EQ(1u, a.gone.size());
  EXPECT_EQ(GL_FALSE, glIsList(lists));
}

TEST_F(FontManager, AFailedAcquisitionLeavesTheEntriesAsTheyWere) {
  // If the lookup of a missing face does not throw, the platform substitutes another face, so
  // there is nothing to test.
  try {
    FindFontFile("Velmora No Such Face", 0);
    GTEST_SKIP() << "this system substitutes a face for a missing one (GDI does): no font is missing here";
  } catch (const FontNotInstalledError&) {
  }
  TFontManager manager;
  Client a, b;
  TFontEntry* kept = Acquire(manager, &a);
  // The failed name throws without disturbing the entry already held: the count stays 1 and b is
  // never told anything.
  EXPECT_THROW(Acquire(manager, &b, "Velmora No Such Face"), FontManagerError);
  EXPECT_EQ(1, manager.EntryCount());
  EXPECT_EQ(1, kept->RefCount);
  EXPECT_TRUE(b.gone.empty());
  manager.Release(kept, &a);
}

}  // namespace
