// Form1 built from its description, up to FormCreate, without showing it.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/app/Application.h"
#include "scene/MainForm.h"
#include "tests/support/ScopedSettingsStore.h"

namespace {

// The password-change arguments make the dispatch end the program without opening anything.
class MainFormLoading : public ::testing::Test {
 protected:
  const TRunOptions run_ = ParseRunOptions({"/a", "1234"});
  test_support::ScopedSettingsStore store_;
};

TEST_F(MainFormLoading, AnglesSetWhileLoadingOnlyStoreUntilTheAfterLoadCall) {
  TForm1 form(run_);
  EXPECT_EQ(form.Caption(), "3D Velmora");
  EXPECT_TRUE(form.KeyPreview);
  ASSERT_TRUE(form.Scene1.STARS.Loading());
  form.Scene1.STARS.SetTurnAngle(90);
  EXPECT_FLOAT_EQ(form.Scene1.STARS.TurnAngle(), 90);
  EXPECT_FLOAT_EQ(form.Scene1.STARS.Direction().z, 1) << "rotated while loading";
  form.LoadedAll();
  EXPECT_FALSE(form.Scene1.STARS.Loading());
  EXPECT_FALSE(form.Scene1.Camera.Loading());
  form.Scene1.STARS.SetTurnAngle(180);
  // 180 after a stored 90 turns by 90 degrees: (0, 0, 1) becomes (1, 0, 0).
  EXPECT_NEAR(form.Scene1.STARS.Direction().x, 1, 1e-6);
  EXPECT_NEAR(form.Scene1.STARS.Direction().z, 0, 1e-6);
}

TEST_F(MainFormLoading, TheDispatchRunsInTheAfterLoadCallAndFormCreateShowsThePicture) {
  TForm1 form(run_);
  EXPECT_FALSE(form.ImageConfig->Visible());
  EXPECT_FALSE(form.SceneViewer1->Visible());
  EXPECT_EQ(form.ScreenSaver1.Options, ssoAutoAdjustFormProperties | ssoAutoHookKeyboardEvents);
  form.LoadedAll();
  EXPECT_TRUE(Application().Terminated()) << "the password-change mode asks to terminate";
  form.FormCreate();
  EXPECT_TRUE(form.ImageConfig->Visible());
  EXPECT_FALSE(form.SceneViewer1->Visible()) << "the scene is built only for the letter S";
  EXPECT_EQ(form.ImageConfig->Width(), 152);
  EXPECT_EQ(form.ImageConfig->Height(), 112);
  EXPECT_EQ(form.Scene1.STARS.Count(), 0);
  EXPECT_EQ(form.Scene1.TextUser.Text(), "User Text");
}

TEST_F(MainFormLoading, TheFrameDriverMovesTheUnseenSceneAndTheWindowWidthSetsTheFocalLength) {
  TForm1 form(run_);
  form.LoadedAll();
  form.FormCreate();
  EXPECT_TRUE(form.GLCadencer1.Enabled()) << "the frame driver steps in every run mode";
  form.GLCadencer1.ProgressTo(10 * 3.14159265358979);
  EXPECT_NEAR(form.Scene1.SKY.SunElevation(), -90, 1e-3);
  EXPECT_NE(form.Scene1.TextTime.Text(), "17:09:05");
  EXPECT_FLOAT_EQ(form.Scene1.Camera.FocalLength(), 887 * 50 / 1000.0f) << "the design width";
  form.SetBounds(form.Left(), form.Top(), 1280, 1024);
  EXPECT_FLOAT_EQ(form.Scene1.Camera.FocalLength(), 64);
  // Windows keeps a framed window as wide as its caption's buttons at least (104 pixels under
  // Wine); where a window may shrink to nothing, the focal length stops at 1.
  form.SetBounds(form.Left(), form.Top(), 0, 1024);
  EXPECT_FLOAT_EQ(form.Scene1.Camera.FocalLength(), std::max(1.0f, static_cast<float>(form.Width() * 50) / 1000.0f));
}

}  // namespace
