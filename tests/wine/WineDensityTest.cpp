// velmora.scr under Wine on a display of 192 dpi (the density set in the prefix, as the display
// settings set it): the settings dialog at twice its designed size with every caption grown with
// it, and the full-screen run over the monitor's every pixel. The screen has twice the pixels of
// the usual one each way, as a display of that density would.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>

#include "WineSaverTest.h"
#include "tests/settings/DialogCaptions.h"

namespace {

using wine_e2e::kMainCaption;
using wine_e2e::WineSaverTest;

constexpr const char* kDesktopKey = "HKCU\\Control Panel\\Desktop";
constexpr const char* kX11DriverKey = "HKCU\\Software\\Wine\\X11 Driver";
constexpr e2e::ScreenSize kDenseScreen{2560, 2048};

class WineDenseDisplay : public WineSaverTest {
 protected:
  WineDenseDisplay() : WineSaverTest(kDenseScreen) {}

  // The windows are left to a window manager (there is none), so that a window's X window is its
  // client area alone: Wine draws the frames of the windows it manages itself. The prefix gets
  // back the setting it had.
  void SetUp() override {
    WineSaverTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    managed_ = RegValue(kX11DriverKey, "Managed");
    Reg(std::string("delete '") + kX11DriverKey + "' /v Managed /f");
  }
  void TearDown() override {
    Reg(std::string("delete '") + kDesktopKey + "' /v LogPixels /f");
    if (managed_) Reg(std::string("add '") + kX11DriverKey + "' /v Managed /t REG_SZ /d " + *managed_ + " /f");
    WineSaverTest::TearDown();
  }
  // Each program reads the density when it starts.
  void SetDensity(int dpi) {
    Reg(std::string("add '") + kDesktopKey + "' /v LogPixels /t REG_DWORD /d " + std::to_string(dpi) + " /f");
  }

  // The dialog at 96 dpi, then at 192: its client area at the designed size, then twice that,
  // each caption's ink twice as large, and Close where it stands at each density.
  void CheckTheDialogGrowsWhole() {
    using namespace dialog_captions;
    Image shots[2];
    const int densities[] = {96, 192};
    for (int k = 0; k < 2; ++k) {
      const int dpi = densities[k];
      SetDensity(dpi);
      auto& settings = StartScr({"/c"});
      const unsigned long dialog = WaitForWindow("Config", 20);
      ASSERT_NE(dialog, 0u) << settings.Log();
      Settle(1);
      const e2e::Geometry client = WindowGeometry(dialog);
      EXPECT_NEAR(client.width, kDesignedWidth * dpi / 96, 2) << dpi << " dpi";
      EXPECT_NEAR(client.height, kDesignedHeight * dpi / 96, 2) << dpi << " dpi";
      shots[k] = Shot(dialog);
      WritePngFile(Dir() + "/dialog-" + std::to_string(dpi) + "-dpi.png", shots[k]);
      ClickIn(dialog, 226 * dpi / 96, 360 * dpi / 96);
      EXPECT_EQ(settings.WaitExit(10), 0) << dpi << " dpi: Close did not close\n" << settings.Log();
    }
    EXPECT_TRUE(CaptionsGrew(shots[0], shots[1], 192)) << "pictures in " << Dir();
  }

 private:
  std::optional<std::string> managed_;
};

TEST_F(WineDenseDisplay, TheDialogIsTwiceItsDesignedSizeWithEveryCaptionGrownWhole) { CheckTheDialogGrowsWhole(); }

// The faces Wine substitutes for the ones the dialog names grow as well.
using PlainPrefixDenseDisplay = wine_e2e::InPlainPrefix<WineDenseDisplay>;

TEST_F(PlainPrefixDenseDisplay, TheDialogIsTwiceItsDesignedSizeWithEveryCaptionGrownWhole) {
  CheckTheDialogGrowsWhole();
}

TEST_F(WineDenseDisplay, FullScreenCoversTheMonitorsEveryPixel) {
  SetDensity(192);
  e2e::Process* saver = nullptr;
  const unsigned long window = StartFullScreen(saver);
  ASSERT_NE(window, 0u) << saver->Log();
  const e2e::Geometry covered = WindowGeometry(window);
  EXPECT_EQ(std::make_tuple(covered.x, covered.y, covered.width, covered.height),
            std::make_tuple(0, 0, kDenseScreen.width, kDenseScreen.height));
  Keys("q");
  EXPECT_EQ(saver->WaitExit(10), 0) << saver->Log();
}

}  // namespace
