// The user's text as the flag scene draws it, seen close up: the scene offscreen with every other
// node hidden, the text moved to the camera's target and the camera brought near.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/fonts/Windows1252.h"
#include "platform/gl/OffscreenContext.h"
#include "platform/image/Image.h"
#include "glscene/GLSceneBuffer.h"
#include "scene/FlagScene.h"
#include "tests/Snapshot.h"

namespace {

constexpr int kWidth = 960, kHeight = 160;

class UserTextPicture : public ::testing::Test {
 protected:
  UserTextPicture() {
    flag.Loaded();
    flag.SKY.SetVisible(false);
    flag.STARS.SetVisible(false);
    flag.TEXT.SetVisible(false);
    flag.TextUser.SetPosition({-0.45f, 0, 0});  // the ten leading spaces push the letters right
    // From afar through a long lens, so that the letters' side walls do not join them up.
    flag.Camera.SetPosition({0, 0, 4});
    flag.Camera.SetFocalLength(160);
    TFlagScene::SetUpBuffer(buffer);
  }

  // Pixels the letters light up (the background is black, the gold adds to it).
  std::vector<bool> Lit(const std::string& storedText) {
    flag.ShowUserText(storedText);
    buffer.Render(kWidth, kHeight);
    picture_ = context.ReadPixels();
    std::vector<bool> lit(static_cast<std::size_t>(kWidth) * kHeight);
    for (std::size_t i = 0; i < lit.size(); ++i) {
      const std::uint8_t* p = &picture_.pixels[i * picture_.channels];
      lit[i] = p[0] + p[1] + p[2] > 30;
    }
    return lit;
  }

  OffscreenGLContext context{kWidth, kHeight};
  Image picture_;  // the last one Lit() drew
  TFlagScene flag{VELMORA_MODEL_DIR};
  TGLSceneBuffer buffer{flag.Scene1, &flag.Camera};
};

// Separate marks (8-connected) of at least minimumPixels: one for each glyph, one for each dot.
int CountMarks(std::vector<bool> lit, int minimumPixels) {
  int marks = 0;
  for (std::size_t start = 0; start < lit.size(); ++start) {
    if (!lit[start]) continue;
    int pixels = 0;
    std::vector<std::size_t> open{start};
    lit[start] = false;
    while (!open.empty()) {
      const std::size_t at = open.back();
      open.pop_back();
      ++pixels;
      const int x = static_cast<int>(at % kWidth), y = static_cast<int>(at / kWidth);
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || nx >= kWidth || ny < 0 || ny >= kHeight) continue;
          const std::size_t next = static_cast<std::size_t>(ny) * kWidth + nx;
          if (!lit[next]) continue;
          lit[next] = false;
          open.push_back(next);
        }
    }
    marks += pixels >= minimumPixels ? 1 : 0;
  }
  return marks;
}

// Words of scripts beyond Windows-1252, each written as a picture for a person to look at
// (usertext-<name>.png beside the test). Each character gets its glyph from the text's own font
// where it has one (Arial, or its stand-in Liberation Sans, covers Greek, Cyrillic and the Polish
// and Turkish letters), else from another installed face; none is a replacement glyph, and the
// picture shows at least one mark a character.
TEST_F(UserTextPicture, WordsOfOtherScriptsDrawTheirOwnGlyphs) {
  struct Word {
    const char* name;
    const char* text;
    std::size_t characters;
    bool fromTheTextsFont;
  };
  const Word words[] = {
      {"greek", "\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1", 8, true},  // Καλημέρα
      {"cyrillic", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", 6, true},                // Привет
      {"polish", "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87", 6, true},                                   // Zażółć
      {"turkish", "G\xC3\xBCnayd\xC4\xB1n \xC4\xB0\xC4\x9F", 11, true},                            // Günaydın İğ
      {"emoji", "\xE2\x9D\xA4", 1, false},                                                           // ❤
  };
  for (const Word& word : words) {
    const std::vector<bool> lit = Lit(word.text);
    WriteSnapshot(std::string("usertext-") + word.name + ".png", picture_);
    const TFontEntry* entry = flag.TextUser.FontEntry();
    ASSERT_NE(nullptr, entry) << word.name;
    const std::u32string characters = Utf8ToCodePoints(word.text);
    EXPECT_EQ(word.characters, characters.size()) << word.name;
    std::set<std::string> faces;
    for (const char32_t c : characters) {
      const TEntryGlyph* glyph = entry->Glyph(c);
      ASSERT_NE(nullptr, glyph) << word.name << " " << CodePointName(c);
      EXPECT_FALSE(glyph->Built.replacement) << word.name << " " << CodePointName(c);
      if (c != U' ') faces.insert(glyph->Built.face);
    }
    const std::set<std::string> ownFace{entry->Font.family};
    if (word.fromTheTextsFont) {
      EXPECT_EQ(ownFace, faces) << word.name;
    } else {
      EXPECT_EQ(0u, faces.count(entry->Font.family)) << word.name;
    }
    std::printf("[ %s ] %zu glyphs from %s\n", word.name, characters.size(), faces.begin()->c_str());
    const auto spaces = static_cast<std::size_t>(std::count(characters.begin(), characters.end(), U' '));
    EXPECT_GE(static_cast<std::size_t>(CountMarks(lit, 4)), characters.size() - spaces) << word.name;
  }
}

// A character that no installed font has still shows: a replacement glyph stands in for it.
TEST_F(UserTextPicture, ACharacterNoFontHasShowsAsAReplacement) {
  const std::vector<bool> lit = Lit("\xCD\xB8");  // U+0378, unassigned
  WriteSnapshot("usertext-replacement.png", picture_);
  const TEntryGlyph* glyph = flag.TextUser.FontEntry()->Glyph(0x378);
  ASSERT_NE(nullptr, glyph);
  EXPECT_TRUE(glyph->Built.replacement);
  EXPECT_GT(glyph->Built.metrics.gmfCellIncX, 0);
  EXPECT_GE(CountMarks(lit, 4), 1);
}

TEST_F(UserTextPicture, AUtf8TextIsDrawnOneGlyphACharacter) {
  // G, r, u and its two dots, sharp s, e and the euro sign. Read as bytes, the same text would be
  // drawn as "GrÃ¼ÃŸe â‚¬", with twice as many marks.
  EXPECT_EQ(CountMarks(Lit("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC"), 4), 8);
}

}  // namespace
