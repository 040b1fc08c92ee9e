// Stills of the full-screen scene written by `velmora --snapshot`, checked pixel by pixel where the
// snapshot's camera puts things: its frame log tells where the camera stood, and the canton, the
// stripes, the text and the horizon are projected through it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>

#include "platform/image/Image.h"
#include "glscene/math/VectorGeometry.h"
#include "scene/FlagScene.h"
#include "tests/scene/FlagPicture.h"
#include "tests/scene/FrameLogLines.h"
#include "tests/support/ScopedTemp.h"

namespace {

constexpr int kWidth = 640, kHeight = 360;

class Snapshot : public ::testing::Test {
 protected:
  // The picture at newTime, with the stored text (none stored: the default) and more words for the
  // command line (shell syntax).
  Image Take(double newTime, const char* storedText = nullptr, int width = kWidth, int height = kHeight,
             const std::string& moreWords = "") {
    if (storedText != nullptr) {
      std::filesystem::create_directories(config_.Path() + "/velmora");
      std::ofstream(config_.Path() + "/velmora/registry.ini") << "[Software\\Drennick]\nText=" << storedText << "\n";
    }
    const std::string file = config_.Path() + "/shot.png";
    const std::string log = config_.Path() + "/frames.log";
    std::filesystem::remove(log);
    const std::string command = "XDG_CONFIG_HOME='" + config_.Path() + "' VELMORA_FRAME_LOG='" + log + "' " +
                                VELMORA_BINARY + " --snapshot '" + file + "' --size " + std::to_string(width) + "x" +
                                std::to_string(height) + " --time " + std::to_string(newTime) + " " + moreWords;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    const std::vector<FrameLine> steps = ReadFrameLog(log);
    EXPECT_FALSE(steps.empty()) << command;
    camera_ = steps.empty() ? FrameLine{} : steps.back();
    // The sky's colours follow the time alone, whatever the steps that led there.
    scene_ = std::make_unique<TFlagScene>(VELMORA_MODEL_DIR);
    scene_->Loaded();
    scene_->Progress(newTime);
    width_ = width;
    height_ = height;
    return ReadPngFile(file);
  }

  // Where things land in the last picture taken.
  FlagView View() const { return FlagView::FromEye(camera_.eye, static_cast<float>(camera_.focal), width_, height_); }
  Pixel ProjectFlagPoint(const TAffineVector& flagPoint) const { return View().ProjectFlagPoint(flagPoint); }
  Pixel Project(const TAffineVector& world) const { return View().Project(world); }

  test_support::ScopedTempFolder config_{"velmora-snapshot"};
  FrameLine camera_;
  std::unique_ptr<TFlagScene> scene_;
  int width_ = 0, height_ = 0;
};

TEST_F(Snapshot, GoldLiesInsideTheCantonOnly) {
  for (const double newTime : {0.0, 7.854, 2 * std::numbers::pi}) {
    const Image shot = Take(newTime);
    ASSERT_EQ(shot.width, kWidth);
    // 50 small stars, some seen at a slant: a few hundred pixels at this size.
    EXPECT_TRUE(GoldOnlyInCanton(shot, View(), 150)) << "at " << newTime;
  }
}

TEST_F(Snapshot, RedAndGreyStripesAlternateDownTheRightHandSide) {
  for (const double newTime : {0.0, 7.854, 15.708}) {
    const Image shot = Take(newTime);
    EXPECT_TRUE(StripesAlternate(shot, View())) << "at " << newTime;
  }
}

TEST_F(Snapshot, TheSkyFollowsTheSunWithHazeAtTheHorizon) {
  const Image day = Take(7.854);  // sun at 63.6 degrees, the view tilted down a little
  // A point far away ahead, left of the flag, 6 degrees above the horizon (the rig looks down
  // here, so the horizon itself lies just below the picture).
  const TAffineVector eye = camera_.eye;
  const TAffineVector ahead = VectorNormalize({-eye.x, 0, -eye.z});
  const Pixel horizon = Project(eye + ahead * 400.0f + TAffineVector{-300, 400 * std::tan(0.1047f), 0});
  ASSERT_TRUE(horizon.x > 5 && horizon.x < kWidth - 5 && horizon.y > 60 && horizon.y < kHeight - 2)
      << horizon.x << ", " << horizon.y;
  const Rgb haze = At(day, static_cast<int>(horizon.x), static_cast<int>(horizon.y) - 2);
  const Rgb high = At(day, static_cast<int>(horizon.x), 110);  // below the clock, left of the flag
  const TColorVector hazeColor = scene_->SKY.CurrentHazeColor();
  EXPECT_GT(haze.r + haze.g + haze.b, high.r + high.g + high.b) << "the haze is lighter than the sky above";
  EXPECT_NEAR(haze.b, std::min(255.0f, hazeColor.blue * 255), 40);
  EXPECT_GT(high.b, high.r + 40) << "blue sky at the top";

  const Image night = Take(10 * std::numbers::pi);  // sun at -90
  const Rgb dark = At(night, kWidth / 2, 4);
  EXPECT_LT(dark.r + dark.g + dark.b, 3 * 40) << "night at the top when the sun is down";
}

TEST_F(Snapshot, TheUsersTextStandsInTheLowerMiddle) {
  const Image without = Take(7.854, "");
  const Image with = Take(7.854, "WWWWWWWW");
  int changed = 0, left = kWidth, right = 0, top = kHeight, bottom = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Rgb a = At(without, x, y), b = At(with, x, y);
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 30) continue;
      if (x < 160 && y < 110) continue;  // the clock may tick between the two runs
      ++changed;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  EXPECT_GT(changed, 30);
  // The text's anchor (-6.3, -3, 0.15), shifted right by the ten spaces, a fifth of a unit tall.
  const Pixel anchor = Project({-6.3f, -3, 0.15f});
  EXPECT_GT(top, kHeight / 2) << "the text stands in the lower half";
  EXPECT_LT(left, anchor.x + 60);
  EXPECT_GT(right, anchor.x);
  EXPECT_NEAR((top + bottom) / 2.0, anchor.y, 20);
}

TEST_F(Snapshot, AStoredUtf8TextDrawsTheSameLettersAsTheCodePage) {
  const Image utf8 = Take(7.854, "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC");
  // The same letters as Windows-1252 bytes, which are not UTF-8 and so are taken byte by byte.
  const Image codePage = Take(7.854, nullptr, kWidth, kHeight, "--text \"$(printf 'Gr\\374\\337e \\200')\"");
  int differing = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (x < 160 && y < 110) continue;  // the clock may tick between the two runs
      const Rgb a = At(utf8, x, y), b = At(codePage, x, y);
      differing += a.r != b.r || a.g != b.g || a.b != b.b;
    }
  EXPECT_EQ(differing, 0);
}

// A text within Windows-1252 gives, byte for byte, the picture the program gave when its 3D text
// was 8-bit: the reference was written by that program (commit 9393b8b) with these words on this
// machine's Mesa. (Should another Mesa draw edges differently, the reference is to be made again
// with that commit's program.)
TEST_F(Snapshot, AWindows1252TextDrawsThePictureOfThe8BitText) {
  const Image reference = ReadPngFile(std::string(VELMORA_FIXTURES_DIR) + "/text-1252-7.854-640x360.png");
  const Image shot = Take(7.854, nullptr, reference.width, reference.height,
                          "--clock 12:34:56 --text 'Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xC5\x92uvre \xE2\x84\xA2 "
                          "\xE2\x80\x9Eok\xE2\x80\x9C \xE2\x80\xA6 \xC2\xA9 \xC3\xBF\xC5\xB8'");
  ASSERT_EQ(shot.width, reference.width);
  EXPECT_TRUE(shot.pixels == reference.pixels) << "the picture differs from the 8-bit text's";
}

TEST_F(Snapshot, AStoredTextOfTheWrongTypeIsReportedAndThePictureStillWritten) {
  const Image shot = Take(7.854, "dword:00000001");
  EXPECT_EQ(shot.width, kWidth);
}

TEST_F(Snapshot, TheClockRisesAtThirtyDegreesFromNearItsAnchor) {
  EXPECT_TRUE(ClockRisesFromItsAnchor(Take(0)));
}

// A desktop of one monitor, wherever it lies, is drawn as a window of its size.
TEST_F(Snapshot, OneMonitorIsExactlyThePictureOfItsSize) {
  const Image plain = Take(7.854, nullptr, kWidth, kHeight, "--clock 12:34:56");
  const Image monitor = Take(7.854, nullptr, kWidth, kHeight, "--clock 12:34:56 --monitors 640x360+200-100");
  ASSERT_EQ(monitor.width, kWidth);
  ASSERT_EQ(monitor.height, kHeight);
  EXPECT_TRUE(monitor.pixels == plain.pixels);
}

// Two monitors of different heights with a gap between them: each shows the whole flag, clock
// and sky for its own width, and what no monitor covers is black.
TEST_F(Snapshot, EachMonitorShowsTheWholeFlagAndTheRestIsBlack) {
  const Image shot = Take(7.854, nullptr, kWidth, kHeight, "--clock 12:34:56 --monitors 1280x720+0+48,1024x768+1344+0");
  ASSERT_EQ(shot.width, 2368);
  ASSERT_EQ(shot.height, 768);
  EXPECT_TRUE(MonitorFlagSeenFrom(Cropped(shot, 0, 48, 1280, 720), camera_)) << "the first monitor";
  EXPECT_TRUE(MonitorFlagSeenFrom(Cropped(shot, 1344, 0, 1024, 768), camera_)) << "the second monitor";
  EXPECT_TRUE(AllBlack(shot, 1280, 0, 64, 768)) << "the gap between them";
  EXPECT_TRUE(AllBlack(shot, 0, 0, 1280, 48)) << "above the lower monitor";
}

// Against a committed picture, with the clock's corner left out (it shows the time of the run).
TEST_F(Snapshot, MatchesTheReferencePicture) {
  const Image reference = ReadPngFile(std::string(VELMORA_FIXTURES_DIR) + "/flag-7.854-320x180.png");
  const Image shot = Take(7.854, nullptr, reference.width, reference.height);
  EXPECT_TRUE(AgreesWithReference(shot, reference, {80, 55}));
}

}  // namespace
