// The user's text as the flag scene draws it, seen close up: the scene offscreen with every other
// node hidden, the text moved to the camera's target and the camera brought near.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gl/OffscreenContext.h"
#include "platform/image/Image.h"
#include "glscene/GLSceneBuffer.h"
#include "scene/FlagScene.h"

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
    const Image picture = context.ReadPixels();
    std::vector<bool> lit(static_cast<std::size_t>(kWidth) * kHeight);
    for (std::size_t i = 0; i < lit.size(); ++i) {
      const std::uint8_t* p = &picture.pixels[i * picture.channels];
      lit[i] = p[0] + p[1] + p[2] > 30;
    }
    return lit;
  }

  OffscreenGLContext context{kWidth, kHeight};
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

TEST_F(UserTextPicture, AUtf8TextIsDrawnOneGlyphACharacter) {
  // G, r, u and its two dots, sharp s, e and the euro sign. Read as bytes, the same text would be
  // drawn as "GrÃ¼ÃŸe â‚¬", with twice as many marks.
  EXPECT_EQ(CountMarks(Lit("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC"), 4), 8);
}

}  // namespace
