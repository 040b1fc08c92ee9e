/*
 * Tests of TGLSpaceText's shared font entries, its glyph building, its failure on a missing font,
 * its setters, its line layout, and its pixels compared against FreeType. A text acquires its
 * entry from the TFontManager instance only when a frame is drawn, so each FontEntry check follows
 * a `RenderFrame`. `Geometry` captures the polygons that `BuildList` sends, through feedback, in
 * object units. `BoundsOf` reduces them to a box, which the layout cases check against
 * `LineMetrics`. The pixel test rasterises the same string with FreeType at the same scale and
 * position. It then requires letter interiors to be lit and clear surroundings to be dark.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/fonts/freetype/FreeTypeFace.h"
#include FT_OUTLINE_H
#include "tests/Snapshot.h"
#include "tests/glscene/OffscreenScene.h"
#include "tests/Feedback.h"
#include "text/GLSpaceText.h"

namespace {

class SpaceText : public OffscreenScene {
 protected:
  // Adds a bold text directly under the scene root; the face defaults to Arial.
  TGLSpaceText& AddText(const std::string& text, const std::string& fontName = "Arial") {
    auto& spaceText = scene.Objects().AddNewChild<TGLSpaceText>();
    spaceText.Font().SetName(fontName);
    spaceText.Font().SetStyle(fsBold);
    spaceText.SetText(text);
    return spaceText;
  }
  // `RemoveChild` hands back ownership and `reset` destroys the text; the sharing tests show its
  // entry reference is released then.
  void Remove(TGLSpaceText& text) { scene.Objects().RemoveChild(text).reset(); }

  // What the text's geometry operation sends, glyph lists included, in object units.
  std::vector<FeedbackPolygon> Geometry(TGLSpaceText& text) {
    // A default-constructed render context info is enough to build the list outside a frame.
    TRenderContextInfo rci;
    return CapturePolygons([&] { text.BuildList(rci); });
  }
  struct Box {
    // The box starts inverted, so the first vertex sets all six bounds; a text with no geometry
    // leaves it inverted.
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f, back = 1e9f, front = -1e9f;
  };
  Box BoundsOf(TGLSpaceText& text) {
    Box box;
    for (const FeedbackPolygon& polygon : Geometry(text))
      for (const TAffineVector& v : polygon) {
        box.left = std::min(box.left, v.x), box.right = std::max(box.right, v.x);
        box.bottom = std::min(box.bottom, v.y), box.top = std::max(box.top, v.y);
        box.back = std::min(box.back, v.z), box.front = std::max(box.front, v.z);
      }
    return box;
  }
};

// --- sharing

TEST_F(SpaceText, TextsDifferingOnlyInNameCaseOrHeightShareOneEntry) {
  struct Case {
    const char* name;
    const char* secondFont;
    int secondHeight;
  };
  // "ARIAL" and a different height must still share an entry with "Arial": neither the letter case
  // of the name nor the height makes a new one.
  const Case cases[] = {{"letter case", "ARIAL", -11}, {"height", "Arial", -40}};
  for (const Case& c : cases) {
    // The instance may already hold entries from earlier tests, so every count is compared with
    // the count before.
    const int entriesBefore = TFontManager::Instance().EntryCount();
    TGLSpaceText& first = AddText("Hi");
    TGLSpaceText& second = AddText("Ho", c.secondFont);
    second.Font().SetHeight(c.secondHeight);
    RenderFrame();
    ASSERT_NE(nullptr, first.FontEntry()) << c.name;
    EXPECT_EQ(first.FontEntry(), second.FontEntry()) << c.name;
    EXPECT_EQ(2, first.FontEntry()->RefCount) << c.name;
    EXPECT_EQ(entriesBefore + 1, TFontManager::Instance().EntryCount()) << c.name;
    const GLuint lists = first.FontEntry()->ListHandle.Handle();
    Remove(first);
    // Here lists are indexed by the code itself, with no offset: 'H' is base + 72.
    EXPECT_EQ(GL_TRUE, glIsList(lists + 'H')) << c.name << ": one user is left";
    EXPECT_EQ(1, second.FontEntry()->RefCount);
    Remove(second);
    EXPECT_EQ(GL_FALSE, glIsList(lists + 'H')) << c.name << ": the last user let go";
    EXPECT_EQ(entriesBefore, TFontManager::Instance().EntryCount()) << c.name;
  }
}

// Glyphs are built when a text first asks for their codes, so a text whose codes were never asked
// for in its entry's current block must still get them.
TEST_F(SpaceText, ATextGetsItsGlyphsWhateverTheEntryHeldBefore) {
  TGLSpaceText& alone = AddText("Lo");
  RenderFrame();
  // The polygon count for "Lo" built alone is the reference each case must reach.
  const std::size_t expected = Geometry(alone).size();
  ASSERT_GT(expected, 0u);
  Remove(alone);
  struct Case {
    const char* name;
    std::function<TGLSpaceText&()> arrange;  // ends with the text showing "Lo"
  };
  const Case cases[] = {
      {"a second text sharing the entry",
       [&]() -> TGLSpaceText& {
         // The frame builds the block for "Hi" alone before the second text arrives.
         RenderFrame();
         return AddText("Lo");
       }},
      {"the text's own new string",
       [&]() -> TGLSpaceText& {
         TGLSpaceText& text = AddText("Hi");
         RenderFrame();
         // The new string is set after the entry already holds the glyphs for "Hi".
         text.SetText("Lo");
         return text;
       }},
      {"a block made anew by the other text in a new context",
       [&]() -> TGLSpaceText& {
         TGLSpaceText& text = AddText("Lo");
         RenderFrame();
         // Assigning a new context destroys the old one and its lists. The next frame then
         // rebuilds the block while drawing "Hi" first.
         context = std::make_unique<OffscreenGLContext>(kSize, kSize);
         return text;
       }},
  };
  for (const Case& c : cases) {
    TGLSpaceText& first = AddText("Hi");
    TGLSpaceText& text = c.arrange();
    RenderFrame();
    EXPECT_EQ(first.FontEntry(), text.FontEntry()) << c.name;
    EXPECT_EQ(expected, Geometry(text).size()) << c.name;
    // The guard keeps a text returned as first from being removed twice.
    if (&text != &first) Remove(text);
    Remove(first);
  }
}

TEST_F(SpaceText, EveryKeyFieldSeparatesEntries) {
  struct Case {
    const char* name;
    std::function<void(TGLSpaceText&)> change;
  };
  const Case cases[] = {
      {"style", [](TGLSpaceText& t) { t.Font().SetStyle(fsItalic); }},
      {"extrusion", [](TGLSpaceText& t) { t.SetExtrusion(0.5f); }},
      {"deviation", [](TGLSpaceText& t) { t.SetAllowedDeviation(0.01f); }},
      {"range", [](TGLSpaceText& t) { t.SetCharacterRange(stcrAlphaNum); }},
      {"name", [](TGLSpaceText& t) { t.Font().SetName("MS Sans Serif"); }},
  };
  for (const Case& c : cases) {
    TGLSpaceText& first = AddText("A");
    TGLSpaceText& second = AddText("A");
    // Only the second text changes, so each case shows one field by itself separating the entries.
    c.change(second);
    RenderFrame();
    EXPECT_NE(first.FontEntry(), second.FontEntry()) << c.name;
    // A count of 1 shows that the changed text holds no reference to the first entry.
    EXPECT_EQ(1, first.FontEntry()->RefCount) << c.name;
    Remove(first);
    Remove(second);
  }
}

TEST_F(SpaceText, AGlyphChangeSwapsTheEntryAtTheNextDraw) {
  TGLSpaceText& text = AddText("Hello");
  RenderFrame();
  TFontEntry* before = text.FontEntry();
  text.SetExtrusion(0.3f);
  // A setter only marks the change; the entry is swapped during the next draw.
  EXPECT_EQ(before, text.FontEntry()) << "nothing happens before the draw";
  RenderFrame();
  ASSERT_NE(nullptr, text.FontEntry());
  EXPECT_EQ(0.3f, text.FontEntry()->Extrusion);
  // The old entry has been released, so the new one has this text as its only user.
  EXPECT_EQ(1, text.FontEntry()->RefCount);
}

TEST_F(SpaceText, EmptyTextAcquiresNothingUntilItGetsText) {
  // An empty string acquires no entry and sends no polygons until text arrives.
  TGLSpaceText& text = AddText("");
  RenderFrame();
  EXPECT_EQ(nullptr, text.FontEntry());
  EXPECT_TRUE(Geometry(text).empty());
  text.SetText("A");
  RenderFrame();
  EXPECT_NE(nullptr, text.FontEntry());
}

TEST_F(SpaceText, ANewContextRebuildsTheGlyphs) {
  TGLSpaceText& text = AddText("A");
  RenderFrame();
  context = std::make_unique<OffscreenGLContext>(kSize, kSize);
  // After the context changes, the entry's handle reads 0 until the next frame builds its lists
  // again.
  EXPECT_EQ(0u, text.FontEntry()->ListHandle.Handle());
  RenderFrame();
  EXPECT_NE(0u, text.FontEntry()->ListHandle.Handle());
  EXPECT_EQ(1, text.FontEntry()->RefCount);
  EXPECT_FALSE(Geometry(text).empty()) << "the glyphs are built into the new block";
}

// --- errors

TEST_F(SpaceText, AMissingFontFailsNamingItAndLeavesNoEntryBehind) {
  const int entriesBefore = TFontManager::Instance().EntryCount();
  TGLSpaceText& text = AddText("A", "Velmora No Such Face");
  // Two attempts show the failure is repeated on every draw rather than remembered, and that each
  // attempt leaves no entry.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      RenderFrame();
      FAIL() << "a missing font was replaced silently";
    } catch (const FontManagerError& error) {
      EXPECT_STREQ("FontManager: font creation failed", error.what());
      EXPECT_NE(std::string::npos, error.Detail().find("Velmora No Such Face"));
    }
    EXPECT_EQ(nullptr, text.FontEntry());
    EXPECT_EQ(entriesBefore, TFontManager::Instance().EntryCount()) << "attempt " << attempt;
    // A depth of 1 means the failed draw popped every modelview matrix it had pushed before
    // throwing.
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(1, depth) << "nothing left pushed by the failed draw";
  }
  // A valid name lets the very next frame acquire an entry.
  text.Font().SetName("Arial");
  RenderFrame();
  EXPECT_NE(nullptr, text.FontEntry()) << "the next draw tries again";
}

TEST_F(SpaceText, SettersStoreWhatTheyShould) {
  TGLSpaceText& text = AddText("A");
  // A negative deviation is stored as 0.
  text.SetAllowedDeviation(-1);
  EXPECT_EQ(0, text.AllowedDeviation());
  text.SetExtrusion(0.2f);
  // In debug builds the call must die with that message; in other builds it runs. Either way the
  // stored extrusion must stay 0.2.
  EXPECT_DEBUG_DEATH(text.SetExtrusion(-1), "Extrusion must be >=0");
  EXPECT_EQ(0.2f, text.Extrusion());
}

// --- layout

TEST_F(SpaceText, CentredLineIsCentredOnTheOrigin) {
  // Leading spaces count toward the advance width even though they have no ink.
  TGLSpaceText& text = AddText("  gH");
  text.Adjust().SetHorz(haCenter);
  text.Adjust().SetVert(vaCenter);
  RenderFrame();
  const TSpaceTextLineMetrics metrics = text.LineMetrics();
  const Box box = BoundsOf(text);
  // Advance width split evenly (leading spaces count); the g's bottom and H's top balance.
  const TFontEntry& entry = *text.FontEntry();
  // The leftmost ink is the centred start (-width/2), plus two space advances, plus the g's own
  // left bearing.
  EXPECT_NEAR(-metrics.width / 2 + entry.Glyph(' ')->Built.metrics.gmfCellIncX * 2 + entry.Glyph('g')->Built.metrics.gmfptGlyphOriginX,
              box.left, 1e-4);
  EXPECT_NEAR(metrics.top - metrics.bottom, box.top - box.bottom, 1e-4);
  // vaCenter balances the ink, so the top equals minus the bottom.
  EXPECT_NEAR(-box.bottom, box.top, 1e-4);
}

TEST_F(SpaceText, TransformsOfTheLine) {
  struct Case {
    const char* name;
    std::function<void(TGLSpaceText&)> set;
    std::function<void(const Box&, const TSpaceTextLineMetrics&)> check;
  };
  const Case cases[] = {
      {"TextHeight puts the top there and keeps the depth",
       [](TGLSpaceText& t) { t.SetTextHeight(0.2f); },
       [](const Box& b, const TSpaceTextLineMetrics&) {
         // The top lands exactly on TextHeight.
         EXPECT_NEAR(0.2f, b.top, 1e-5);
         // The extrusion of 0.1 stays 0.1 deep, so TextHeight does not scale the depth.
         EXPECT_NEAR(-0.1f, b.back, 1e-5);
         EXPECT_NEAR(0, b.front, 1e-6);
       }},
      {"TextHeight with a vaTop line",
       [](TGLSpaceText& t) {
         t.SetTextHeight(0.2f);
         t.Adjust().SetVert(vaTop);
       },
       [](const Box& b, const TSpaceTextLineMetrics&) { EXPECT_NEAR(0, b.top, 1e-5); }},
      {"haRight ends the line at the origin",
       [](TGLSpaceText& t) { t.Adjust().SetHorz(haRight); },
       [](const Box& b, const TSpaceTextLineMetrics& m) {
         // The g's ink ends just short of its advance, which the line's end puts at the origin.
         EXPECT_LE(b.right, 0) << "the g's ink stays left of its advance";
         EXPECT_GT(b.right, -0.1f);
         EXPECT_GT(b.left, -m.width);
         EXPECT_LT(b.left, -m.width + 0.1f);
       }},
      {"vaBottom lifts the lowest bottom onto the origin",
       [](TGLSpaceText& t) { t.Adjust().SetVert(vaBottom); },
       [](const Box& b, const TSpaceTextLineMetrics&) { EXPECT_NEAR(0, b.bottom, 1e-5); }},
      {"Oblique 90 stands the line upright",
       [](TGLSpaceText& t) { t.SetOblique(90); },
       [](const Box& b, const TSpaceTextLineMetrics& m) {
         // Standing the line upright turns its advance into height, so the top reaches about the
         // line's width.
         EXPECT_NEAR(m.width, b.top, 0.1f);
         EXPECT_LT(b.left, -m.top + 0.01f);
       }},
  };
  for (const Case& c : cases) {
    TGLSpaceText& text = AddText("Hg");
    // Every case starts from the same "Hg" line with a depth of 0.1.
    text.SetExtrusion(0.1f);
    c.set(text);
    RenderFrame();
    c.check(BoundsOf(text), text.LineMetrics());
    Remove(text);
  }
}

TEST_F(SpaceText, AspectRatioScalesOnlyX) {
  TGLSpaceText& text = AddText("H");
  RenderFrame();
  const Box plain = BoundsOf(text);
  text.SetAspectRatio(2);
  const Box wide = BoundsOf(text);
  // Doubling the aspect ratio doubles the right edge while the top stays put.
  EXPECT_NEAR(2 * plain.right, wide.right, 1e-5);
  EXPECT_NEAR(plain.top, wide.top, 1e-6);
}

// Characters outside the range are left out: not drawn, not advanced over, not measured.
TEST_F(SpaceText, CharactersOutsideTheRangeAreLeftOut) {
  // Only the digits are in range. 'a' and the byte \xE9 are neither drawn nor measured, so this
  // text must match plain "12" in width and polygon count.
  TGLSpaceText& digits = AddText("1a2\xE9");
  digits.SetCharacterRange(stcrNumbers);
  TGLSpaceText& plain = AddText("12");
  plain.SetCharacterRange(stcrNumbers);
  RenderFrame();
  EXPECT_FLOAT_EQ(plain.LineMetrics().width, digits.LineMetrics().width);
  EXPECT_EQ(Geometry(plain).size(), Geometry(digits).size());
}

// A line with nothing above the baseline would divide by a zero top: it is scaled so that its ink
// is TextHeight tall instead, and a line with no ink at all is not scaled.
TEST_F(SpaceText, TextHeightOfALineWithoutATop) {
  // The underscore lies below the baseline, so its top is at or under 0 and cannot be used to
  // divide.
  TGLSpaceText& underscore = AddText("_");
  underscore.SetTextHeight(0.2f);
  TGLSpaceText& spaces = AddText("   ");
  spaces.SetTextHeight(0.2f);
  RenderFrame();
  ASSERT_LE(underscore.LineMetrics().top, 0);
  const Box box = BoundsOf(underscore);
  EXPECT_NEAR(0.2f, box.top - box.bottom, 1e-5);
  // A finite left edge shows the scaling produced no infinity or NaN.
  EXPECT_TRUE(std::isfinite(box.left));
  // Spaces have no ink, so their top stays 0 and they send no polygons.
  EXPECT_EQ(0, spaces.LineMetrics().top);
  EXPECT_TRUE(Geometry(spaces).empty());
}

// --- pixels

TEST_F(SpaceText, RendersSolidLettersWithoutHoles) {
  constexpr int kWidth = 320, kHeight = 64;
  context->Resize(kWidth, kHeight);
  TGLSpaceText& text = AddText("Your 3D text");
  text.SetExtrusion(0.1f);
  text.Adjust().SetHorz(haCenter);
  text.Adjust().SetVert(vaCenter);
  text.Material.FrontProperties.Emission.SetColor({1, 1, 1, 1});
  // Near plane 50 * 2 * 96 / (25.4 * 320) = 1.181; the frame is 1 x 0.2 there, so at the text
  // (distance 10) it is 8.47 units wide: 37.8 pixels a unit.
  buffer.Render(kWidth, kHeight);
  const Image image = context->ReadPixels();
  WriteSnapshot("space_text.png", image);
  // The same figure as the comment above, in code: the window width divided by the frame's width
  // at distance 10.
  const double pixelsPerUnit = kWidth / (10 / (50 * 2 * 96 / (25.4 * kWidth)));

  // FreeType fills the same outlines on its own, at the same scale and place; every pixel well
  // inside a letter must be lit and every pixel well outside dark.
  const FontFile font = FindFontFile("Arial", fsBold);
  FreeTypeFace face(font);
  const TSpaceTextLineMetrics metrics = text.LineMetrics();
  // haCenter starts the line half its width left of the window centre.
  const double originX = kWidth / 2.0 - metrics.width / 2 * pixelsPerUnit;
  // vaCenter puts the middle of the ink at the centre. With, say, top 0.7 and bottom -0.2, the
  // baseline sits 0.25 units (about 9.5 pixels) below the centre.
  const double baseline = kHeight / 2.0 - (std::fabs(metrics.bottom) - metrics.top) / 2 * pixelsPerUnit;
  std::vector<unsigned char> coverage(kWidth * kHeight);
  // The size is in 26.6 fixed point at 72 dpi, so one em spans pixelsPerUnit pixels.
  FT_Set_Char_Size(face.Get(), 0, static_cast<FT_F26Dot6>(pixelsPerUnit * 64), 72, 72);
  double penX = originX;
  for (char c : std::string("Your 3D text")) {
    FT_Load_Glyph(face.Get(), face.GlyphIndex(static_cast<unsigned char>(c)), FT_LOAD_NO_HINTING);
    // Only the fractional parts of pen x and baseline are applied to the outline, and the integer
    // parts are added when copying. Shifting up by floor(baseline) + 1 - baseline lets row
    // floor(baseline) + 1 stand for FreeType's y = 0.
    FT_Outline_Translate(&face.Get()->glyph->outline, static_cast<FT_Pos>(std::lround((penX - std::floor(penX)) * 64)),
                         static_cast<FT_Pos>(std::lround((std::floor(baseline) + 1 - baseline) * 64)));
    FT_Render_Glyph(face.Get()->glyph, FT_RENDER_MODE_NORMAL);
    const FT_GlyphSlot slot = face.Get()->glyph;
    for (unsigned row = 0; row < slot->bitmap.rows; ++row)
      for (unsigned column = 0; column < slot->bitmap.width; ++column) {
        const int x = static_cast<int>(std::floor(penX)) + slot->bitmap_left + static_cast<int>(column);
        const int y = static_cast<int>(std::floor(baseline)) + 1 - slot->bitmap_top + static_cast<int>(row);
        if (x >= 0 && x < kWidth && y >= 0 && y < kHeight)
          coverage[static_cast<std::size_t>(y * kWidth + x)] = slot->bitmap.buffer[row * slot->bitmap.pitch + column];
      }
    // linearHoriAdvance is the unhinted advance in 16.16 fixed point, so dividing by 65536 gives
    // pixels.
    penX += static_cast<double>(slot->linearHoriAdvance) / 65536;
  }
  // Returns true only if every coverage value in the square passes; neighbours past the border are
  // clamped to the edge pixel.
  const auto around = [&](int x, int y, int radius, auto test) {
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx) {
        const int px = std::clamp(x + dx, 0, kWidth - 1), py = std::clamp(y + dy, 0, kHeight - 1);
        if (!test(coverage[static_cast<std::size_t>(py * kWidth + px)])) return false;
      }
    return true;
  };
  int inside = 0, outside = 0, holes = 0, spills = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const int lit = image.pixels[static_cast<std::size_t>((y * kWidth + x) * 4)];
      // A pixel counts as inside only when its whole 3 x 3 neighbourhood is fully covered. It
      // counts as outside only when its 5 x 5 neighbourhood is empty. Anti-aliased edges in
      // between are not judged.
      if (around(x, y, 1, [](int c) { return c == 255; })) {
        ++inside;
        holes += lit < 200;
      } else if (around(x, y, 2, [](int c) { return c == 0; })) {
        ++outside;
        spills += lit > 50;
      }
    }
  EXPECT_GT(inside, 500);
  EXPECT_GT(outside, 10000);
  EXPECT_EQ(0, holes);
  EXPECT_EQ(0, spills);
}

}  // namespace
