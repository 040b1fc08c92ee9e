#pragma once
// The end-to-end harness for the Windows build under Wine: each test has the private X server of
// the Linux harness, with the Wine server of the tests' own prefix started on it and killed with
// everything of the prefix at the end (wineserver -k). The prefix is made once, before the tests
// (tools/run-windows-tests.sh); the environment names it and the Windows build:
//   VELMORA_WINDOWS_BUILD  the Windows build folder (velmora.scr, velmora-setup.exe, tests/wine/)
//   WINEPREFIX             the prefix
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "EndToEnd.h"
#include "tests/scene/FrameLogLines.h"

namespace wine_e2e {

// The caption of the saver's main window.
constexpr const char* kMainCaption = "3D Velmora";

// The build folder from the environment; empty when it is not set.
std::string WindowsBuild();
// A Linux path as a Windows program under Wine names it (through the drive Z:, the root).
std::string WindowsPath(const std::string& linuxPath);
// The prefix's drive C: as a Linux folder.
std::string DriveC();

class WineSaverTest : public e2e::SaverTest {
 protected:
  WineSaverTest() = default;
  // On a desktop of these monitors (the Linux harness's Xorg).
  explicit WineSaverTest(std::vector<e2e::Geometry> monitors) : SaverTest(std::move(monitors)) {}
  // On one screen of that size.
  explicit WineSaverTest(e2e::ScreenSize screen) : SaverTest(screen) {}

  void SetUp() override;
  void TearDown() override;

  // A velmora.scr (the Windows build's, or another by its Windows path) with args, logging its
  // frames to FrameLog().
  e2e::Process& StartScr(const std::vector<std::string>& args, const std::string& scr = "");
  // A full-screen run that has drawn a few frames, with the pointer over its window; 0 when its
  // window or its frames did not come.
  unsigned long StartFullScreen(e2e::Process*& saver, const std::string& scr = "");
  // The frame log's last line; an empty line when there is none.
  FrameLine LastFrame() const;
  // Any Windows program by its Linux path (or a Windows path), through wine.
  e2e::Process& StartWine(const std::vector<std::string>& argv, const std::string& logName);
  std::string FrameLog() const { return Dir() + "/frames.log"; }
  // `wine reg ARGUMENTS` (shell words), bounded; its output.
  std::string Reg(const std::string& arguments);
  // The data of a registry value as `reg query` prints it; none when it or its key is missing.
  std::optional<std::string> RegValue(const std::string& key, const std::string& value);

 private:
  int started_ = 0;
};

// The tests of Base in the plain prefix, made with `wineboot -i` and nothing else as a new Wine
// user has it (no font replacements), in place of the tests' own. The environment names it
// (VELMORA_PLAIN_WINEPREFIX; tools/run-windows-tests.sh makes it); without it they are skipped.
template <class Base>
class InPlainPrefix : public Base {
 protected:
  void SetUp() override {
    const char* plain = std::getenv(kPlainPrefixVariable);
    if (plain == nullptr || !std::filesystem::exists(std::string(plain) + "/system.reg"))
      GTEST_SKIP() << kPlainPrefixVariable << " names no Wine prefix (tools/run-windows-tests.sh makes one)";
    testsPrefix_ = std::getenv("WINEPREFIX");
    setenv("WINEPREFIX", plain, 1);
    Base::SetUp();
  }
  void TearDown() override {
    if (testsPrefix_.empty()) return;
    Base::TearDown();
    setenv("WINEPREFIX", testsPrefix_.c_str(), 1);
  }

 private:
  static constexpr const char* kPlainPrefixVariable = "VELMORA_PLAIN_WINEPREFIX";
  std::string testsPrefix_;
};

}  // namespace wine_e2e
