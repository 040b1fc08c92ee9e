// velmora.scr under Wine as Windows and a user drive it: the full-screen run, its ending and its
// single instance, the settings dialog and the registry, the preview inside a window of another
// program, the password change.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "WineSaverTest.h"
#include "tests/scene/FlagPicture.h"
#include "tests/scene/FrameLogLines.h"

namespace {

using e2e::Eventually;
using wine_e2e::WineSaverTest;

constexpr const char* kMainCaption = "3D Velmora";
constexpr const char* kSettingsKey = "HKCU\\Software\\Drennick";

// The text runs rightwards from its anchor (-6.3, -3, 0.15), a fifth of a unit tall: brighter there,
// as it blends additively, than the same place in a run without text.
::testing::AssertionResult TextStandsAt(const Image& with, const FrameLine& withFrame, const Image& without,
                                        const FrameLine& withoutFrame) {
  const auto band = [](const Image& shot, const FrameLine& frame) {
    const Pixel anchor = FlagView::FromEye(frame.eye, static_cast<float>(frame.focal), shot.width, shot.height)
                             .Project({-6.3f, -3, 0.15f});
    return e2e::MeanBrightness(shot, static_cast<int>(anchor.x), static_cast<int>(anchor.y) - 20, 300, 40);
  };
  const double brighter = band(with, withFrame) - band(without, withoutFrame);
  if (brighter < 20) return ::testing::AssertionFailure() << "the text's place is only " << brighter << " brighter";
  return ::testing::AssertionSuccess();
}

class WineRunModes : public WineSaverTest {
 protected:
  FrameLine Last() const {
    const std::vector<FrameLine> lines = ReadFrameLog(FrameLog());
    return lines.empty() ? FrameLine{} : lines.back();
  }
  // A full-screen run that has drawn a few frames, with the pointer over its window; 0 when its
  // window did not come.
  unsigned long StartFullScreen(e2e::Process*& saver) {
    saver = &StartScr({"/s"});
    const unsigned long window = WaitForWindow(kMainCaption, 20);
    if (window == 0 || !Eventually([this] { return Last().frame > 3; }, 20)) return 0;
    MovePointerInto(window, 300, 300);
    return window;
  }
  // The picture of a stopped run and the frame it shows (or the one just before it, a small step
  // of the camera, far less than the checks' margins).
  std::pair<Image, FrameLine> Still(const e2e::Process& saver, unsigned long window) {
    kill(saver.Pid(), SIGSTOP);
    Image shot = Shot(window);
    const FrameLine frame = Last();
    kill(saver.Pid(), SIGCONT);
    return {std::move(shot), frame};
  }
};

TEST_F(WineRunModes, FullScreenShowsTheFlagUnderTheSkyWithTheClock) {
  e2e::Process* saver = nullptr;
  const unsigned long window = StartFullScreen(saver);
  ASSERT_NE(window, 0u) << saver->Log();
  const auto [shot, frame] = Still(*saver, window);
  ASSERT_EQ(shot.width, 1280);
  EXPECT_TRUE(e2e::ShowsFlag(shot, 300));
  EXPECT_TRUE(FullScreenFlagSeenFrom(shot, frame));
  Keys("q");
  EXPECT_EQ(saver->WaitExit(10), 0) << saver->Log();
}

TEST_F(WineRunModes, ShiftAndTheMouseLeaveTheRunACharacterKeyEndsIt) {
  e2e::Process* saver = nullptr;
  const unsigned long window = StartFullScreen(saver);
  ASSERT_NE(window, 0u) << saver->Log();
  for (const char* key : {"shift", "ctrl", "Left", "F1"}) {
    Keys(key);
    EXPECT_TRUE(saver->Running()) << key << " ended the run";
  }
  for (int step = 0; step < 8; ++step) MovePointerInto(window, 300 + step * 40, 300 + step * 20);
  Settle();
  EXPECT_TRUE(saver->Running()) << "mouse moves ended the run";
  Keys("q");
  EXPECT_EQ(saver->WaitExit(10), 0) << saver->Log();
}

TEST_F(WineRunModes, ASecondFullScreenRunEndsAtOnceAndLeavesTheFirstAlone) {
  e2e::Process* first = nullptr;
  const unsigned long window = StartFullScreen(first);
  ASSERT_NE(window, 0u) << first->Log();
  auto& second = StartScr({"/s"});
  EXPECT_EQ(second.WaitExit(10), 0) << second.Log();
  EXPECT_TRUE(first->Running());
  EXPECT_EQ(WaitForWindow(kMainCaption, 1), window);
  MovePointerInto(window, 300, 300);
  Keys("Escape");
  EXPECT_EQ(first->WaitExit(10), 0) << first->Log();
}

TEST_F(WineRunModes, SettingsStoreTheTextInTheRegistryAndTheNextRunShowsIt) {
  constexpr const char* kText = "WWWWWWWWWWWW";
  // The run to compare with: no text at all.
  Reg(std::string("add '") + kSettingsKey + "' /v Text /t REG_SZ /d '' /f");
  e2e::Process* saver = nullptr;
  unsigned long window = StartFullScreen(saver);
  ASSERT_NE(window, 0u) << saver->Log();
  const auto [withoutText, withoutFrame] = Still(*saver, window);
  Keys("q");
  ASSERT_EQ(saver->WaitExit(10), 0) << saver->Log();

  auto& settings = StartScr({"/c"});
  const unsigned long dialog = WaitForWindow("Config", 20);
  ASSERT_NE(dialog, 0u) << settings.Log();
  MovePointerInto(dialog, 200, 300);
  Type(kText);                 // the edit box has the focus with its text selected
  Keys("Tab Tab Tab space");  // Cancel and OK are clipped away but in the tab order; then Save
  EXPECT_TRUE(Eventually([&] { return RegValue(kSettingsKey, "Text") == kText; })) << Reg("query HKCU\\Software\\Drennick");
  Keys("Tab space");  // Close
  EXPECT_EQ(settings.WaitExit(10), 0) << settings.Log();

  std::remove(FrameLog().c_str());
  window = StartFullScreen(saver);
  ASSERT_NE(window, 0u) << saver->Log();
  const auto [withText, withFrame] = Still(*saver, window);
  EXPECT_TRUE(TextStandsAt(withText, withFrame, withoutText, withoutFrame));
  Keys("q");
  EXPECT_EQ(saver->WaitExit(10), 0) << saver->Log();
}

TEST_F(WineRunModes, PreviewDrawsInsideTheHostWindowAndEndsWhenItIsDestroyed) {
  const std::string destroyFile = Dir() + "/destroy";
  auto& host = StartWine({wine_e2e::WindowsBuild() + "/tests/wine/preview-host.exe", "200", "150",
                          wine_e2e::WindowsPath(destroyFile)},
                         "host.log");
  ASSERT_TRUE(Eventually([&] { return host.Log().find('\n') != std::string::npos; }, 20)) << host.Log();
  const std::string handle = host.Log().substr(0, host.Log().find('\n'));
  const unsigned long hostWindow = WaitForWindow("Velmora preview host");
  ASSERT_NE(hostWindow, 0u);
  auto& saver = StartScr({"/p", handle});
  // The still picture at the top-left, the form's light face over the host's dark blue beside it.
  const auto drawn = [&] {
    const Image inHost = Shot(hostWindow);
    return e2e::MeanBrightness(inHost, 8, 8, 136, 96) > 60 && e2e::MeanBrightness(inHost, 160, 120, 40, 30) > 150;
  };
  EXPECT_TRUE(Eventually(drawn, 20)) << saver.Log();
  EXPECT_TRUE(saver.Running()) << saver.Log();
  std::ofstream{destroyFile};
  ASSERT_TRUE(Eventually([&] { return host.Log().find("destroyed") != std::string::npos; })) << host.Log();
  EXPECT_EQ(saver.WaitExit(10), 0) << saver.Log();
  EXPECT_TRUE(host.Running()) << "the host program ended, not only its window";
}

TEST_F(WineRunModes, PasswordChangeEndsWithoutAWindow) {
  auto& saver = StartScr({"/a", "1234"});
  EXPECT_EQ(saver.WaitExit(20), 0) << saver.Log();
  EXPECT_FALSE(WindowExists(kMainCaption));
}

}  // namespace
