// velmora.scr in a Wine prefix made with `wineboot -i` and nothing else, as a new Wine user has
// it: none of the faces the program names (MS Sans Serif, Arial) is there by that name, and GDI
// gives the faces Wine substitutes for them. Every run mode works with those. The prefix is
// named by VELMORA_PLAIN_WINEPREFIX (tools/run-windows-tests.sh makes it); the other tests' prefix
// replaces those fonts, which would hide a run that demands them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "WineSaverTest.h"

namespace {

using e2e::Eventually;
using wine_e2e::kMainCaption;
using wine_e2e::WineSaverTest;

// The caption of the program's message boxes.
constexpr const char* kMessageCaption = "Velmora";

class PlainPrefix : public wine_e2e::InPlainPrefix<WineSaverTest> {
 protected:
  // What a run wrote that tells of a font it did not get.
  static ::testing::AssertionResult NoFontComplaint(const std::string& log) {
    for (const char* complaint : {"is not installed", "font creation failed"}) {
      if (log.find(complaint) != std::string::npos) return ::testing::AssertionFailure() << log;
    }
    return ::testing::AssertionSuccess();
  }
};

TEST_F(PlainPrefix, SettingsFullScreenPasswordChangeAndSnapshotRunWithTheFacesWineSubstitutes) {
  auto& settings = StartScr({"/c"});
  const unsigned long dialog = WaitForWindow("Config", 20);
  ASSERT_NE(dialog, 0u) << settings.Log();
  Settle(1);
  EXPECT_FALSE(WindowExists(kMessageCaption)) << "a message box over the dialog";
  MovePointerInto(dialog, 200, 300);
  Keys("Tab Tab Tab Tab space");  // from the edit box past Cancel, OK and Save to Close
  EXPECT_EQ(settings.WaitExit(10), 0) << settings.Log();
  EXPECT_TRUE(NoFontComplaint(settings.Log()));

  e2e::Process* saver = nullptr;
  const unsigned long window = StartFullScreen(saver);
  ASSERT_NE(window, 0u) << saver->Log();
  EXPECT_FALSE(WindowExists(kMessageCaption)) << "a message box over the scene";
  EXPECT_TRUE(e2e::ShowsFlag(Shot(0), 300));
  Keys("q");
  EXPECT_EQ(saver->WaitExit(10), 0) << saver->Log();
  EXPECT_TRUE(NoFontComplaint(saver->Log()));

  auto& passwordChange = StartScr({"/a", "1234"});
  EXPECT_EQ(passwordChange.WaitExit(20), 0) << passwordChange.Log();
  EXPECT_FALSE(WindowExists(kMainCaption));

  const std::string still = Dir() + "/still.png";
  auto& snapshot = StartScr({"--snapshot", wine_e2e::WindowsPath(still), "--size", "640x360"});
  EXPECT_EQ(snapshot.WaitExit(60), 0) << snapshot.Log();
  EXPECT_TRUE(NoFontComplaint(snapshot.Log()));
  ASSERT_TRUE(std::filesystem::exists(still)) << snapshot.Log();
  EXPECT_TRUE(e2e::ShowsFlag(ReadPngFile(still), 60));
}

}  // namespace
