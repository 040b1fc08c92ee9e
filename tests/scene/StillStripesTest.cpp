// The stripes stand still for the whole run, so they draw from compiled lists: the picture must
// be exactly the one that sending their vertices afresh gives.
#include <gtest/gtest.h>

#include <vector>

#include "mesh/GLActor.h"
#include "tests/scene/FlagPicture.h"
#include "tests/scene/OffscreenFlag.h"

namespace {

std::vector<TGLActor*> Stripes(TFlagScene& flag) {
  std::vector<TGLActor*> stripes;
  for (int i = 0; i < flag.STARS.Count(); ++i)
    if (auto* stripe = dynamic_cast<TGLActor*>(&flag.STARS.Child(i))) stripes.push_back(stripe);
  return stripes;
}

TEST(StillStripes, DrawTheSamePictureFromTheirListsAsDirectly) {
  constexpr int kWidth = 400, kHeight = 300;
  OffscreenFlag offscreen(VELMORA_MODEL_DIR, kWidth, kHeight);
  TFlagScene& flag = offscreen.Flag();
  const std::vector<TGLActor*> stripes = Stripes(flag);
  ASSERT_EQ(13u, stripes.size());
  for (TGLActor* stripe : stripes) ASSERT_FALSE(stripe->DrawsDirectly());
  offscreen.DrawFrame(2.5);
  offscreen.Redraw();  // the lists compiled by the first frame, replayed
  const Image compiled = offscreen.Context().ReadPixels();
  ASSERT_TRUE(StripesAlternate(compiled, FlagView(flag.Camera, flag.STARS.Position(), kWidth, kHeight)));

  for (TGLActor* stripe : stripes) stripe->SetObjectStyle(stripe->ObjectStyle() | osDirectDraw);
  offscreen.Redraw();
  const Image direct = offscreen.Context().ReadPixels();
  ASSERT_EQ(compiled.pixels.size(), direct.pixels.size());
  int differing = 0;
  for (std::size_t i = 0; i < compiled.pixels.size(); ++i) differing += compiled.pixels[i] != direct.pixels[i] ? 1 : 0;
  EXPECT_EQ(0, differing) << "channel values differ between the compiled and the direct picture";
}

}  // namespace
