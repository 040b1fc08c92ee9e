#include <gtest/gtest.h>

#include <GL/gl.h>

#include <memory>
#include <vector>

#include "platform/fonts/FontLookup.h"
#include "platform/gl/OffscreenContext.h"
#include "text/FontManager.h"

namespace {

struct Client final : TFontManagerClient {
  std::vector<TFontEntry*> gone;
  void FontEntryGone(TFontEntry* entry) override { gone.push_back(entry); }
};

class FontManager : public ::testing::Test {
 protected:
  void SetUp() override { context = std::make_unique<OffscreenGLContext>(8, 8); }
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
  EXPECT_EQ(3, entry->RefCount);
  EXPECT_EQ((std::vector<TFontManagerClient*>{&a, &b}), entry->Clients) << "a client is listed once";
  const GLuint lists = entry->ListHandle.Handle();
  EXPECT_EQ(GL_TRUE, glIsList(lists + 'A' - 32));

  manager.Release(entry, &a);
  EXPECT_EQ(std::vector<TFontEntry*>{entry}, a.gone);
  EXPECT_TRUE(b.gone.empty());
  manager.Release(entry, nullptr);
  EXPECT_EQ(1, manager.EntryCount());
  manager.Release(entry, &b);
  EXPECT_EQ(0, manager.EntryCount());
  EXPECT_EQ(GL_FALSE, glIsList(lists + 'A' - 32));
  manager.Release(nullptr, &a);
}

// Codes outside the block would name lists that belong to someone else.
TEST_F(FontManager, BuildsTheGlyphsAskedForThatLieInItsRange) {
  TFontManager manager;
  Client a;
  TFontEntry* entry = Acquire(manager, &a);  // codes 32..127
  EXPECT_TRUE(entry->GlyphBuilt.none());
  TFontManager::BuildGlyphs(*entry, "CA\x01\xE9" "A");
  EXPECT_EQ(2u, entry->GlyphBuilt.count());
  EXPECT_GT(entry->GlyphMetrics['A' - 32].gmfCellIncX, 0);
  EXPECT_GT(entry->GlyphMetrics['C' - 32].gmfCellIncX, 0);
  EXPECT_EQ(0, entry->GlyphMetrics['B' - 32].gmfCellIncX);
  manager.Release(entry, &a);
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
  try {
    FindFontFile("Velmora No Such Face", 0);
    GTEST_SKIP() << "this system substitutes a face for a missing one (GDI does): no font is missing here";
  } catch (const FontNotInstalledError&) {
  }
  TFontManager manager;
  Client a, b;
  TFontEntry* kept = Acquire(manager, &a);
  EXPECT_THROW(Acquire(manager, &b, "Velmora No Such Face"), FontManagerError);
  EXPECT_EQ(1, manager.EntryCount());
  EXPECT_EQ(1, kept->RefCount);
  EXPECT_TRUE(b.gone.empty());
  manager.Release(kept, &a);
}

}  // namespace
