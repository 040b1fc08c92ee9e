// velmora-setup.exe and its uninstaller, silent, under Wine: what the installer adds to the
// prefix's drive C: and registry, and that the uninstaller takes exactly that away again and
// leaves the user's choice of screen saver as it should.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "WineSaverTest.h"

namespace {

namespace fs = std::filesystem;
using wine_e2e::WineSaverTest;

constexpr const char* kUninstallKey = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Velmora";
constexpr const char* kDesktopKey = "HKCU\\Control Panel\\Desktop";
constexpr const char* kSaver = "C:\\windows\\system32\\velmora.scr";
constexpr const char* kUninstaller = "C:\\Program Files\\Velmora\\uninstall.exe";

// Under drive C:, where the Screen Saver Settings list finds the saver (the system folder), and
// the uninstaller's folder.
const std::set<std::string> kInstalledPaths{
    "windows/system32/velmora.scr", "windows/system32/velmora1.smd", "windows/system32/velmora2.smd",
    "windows/system32/velmoras.3ds", "Program Files/Velmora",         "Program Files/Velmora/uninstall.exe",
};

// Everything in the two folders the installer writes to, whose other contents Wine leaves alone
// while it runs (elsewhere it keeps caches and temporary files of its own).
std::set<std::string> DriveCPaths() {
  std::set<std::string> paths;
  const fs::path root = wine_e2e::DriveC();
  for (const char* folder : {"windows/system32", "Program Files"})
    for (const auto& entry : fs::recursive_directory_iterator(root / folder))
      paths.insert(fs::relative(entry.path(), root).generic_string());
  return paths;
}

std::set<std::string> Difference(const std::set<std::string>& a, const std::set<std::string>& b) {
  std::set<std::string> result;
  for (const auto& path : a)
    if (!b.count(path)) result.insert(path);
  return result;
}

std::string Listed(const std::set<std::string>& paths) {
  std::string text;
  for (const auto& path : paths) text += "\n  " + path;
  return text.empty() ? " (none)" : text;
}

class Installer : public WineSaverTest {
 protected:
  void SetScreenSaver(const std::optional<std::string>& saver) {
    if (saver) Reg(std::string("add '") + kDesktopKey + "' /v SCRNSAVE.EXE /t REG_SZ /d '" + *saver + "' /f");
    else Reg(std::string("delete '") + kDesktopKey + "' /v SCRNSAVE.EXE /f");
  }
  std::optional<std::string> ScreenSaver() { return RegValue(kDesktopKey, "SCRNSAVE.EXE"); }
  std::optional<int> Install(bool current) {
    std::vector<std::string> argv{wine_e2e::WindowsBuild() + "/velmora-setup.exe", "/S"};
    if (current) argv.push_back("/current");
    return StartWine(argv, "setup.log").WaitExit(60);
  }
  // The uninstaller runs from a copy of itself and the program started returns at once: done when
  // its folder and then its entry (its last step) have gone.
  bool Uninstall() {
    StartWine({kUninstaller, "/S"}, "uninstall.log").WaitExit(60);
    return e2e::Eventually([&] { return !fs::exists(wine_e2e::DriveC() + "/Program Files/Velmora"); }, 30) &&
           e2e::Eventually([&] { return !RegValue(kUninstallKey, "DisplayName"); }, 10);
  }
};

TEST_F(Installer, InstallsTheSaverWhereWindowsListsItAndTheUninstallerTakesExactlyThatAway) {
  ASSERT_TRUE(fs::exists(wine_e2e::WindowsBuild() + "/velmora-setup.exe"));
  const std::set<std::string> before = DriveCPaths();
  ASSERT_EQ(Install(false), 0);
  EXPECT_EQ(Difference(DriveCPaths(), before), kInstalledPaths) << "added:" << Listed(Difference(DriveCPaths(), before));
  EXPECT_EQ(Difference(before, DriveCPaths()), std::set<std::string>{});
  const struct {
    const char* value;
    const char* data;
  } entry[] = {
      {"DisplayName", "Velmora"},
      {"DisplayIcon", kSaver},
      {"UninstallString", "\"C:\\Program Files\\Velmora\\uninstall.exe\""},
      {"QuietUninstallString", "\"C:\\Program Files\\Velmora\\uninstall.exe\" /S"},
      {"InstallLocation", "C:\\Program Files\\Velmora"},
      {"DisplayVersion", VELMORA_VERSION},
  };
  for (const auto& [value, data] : entry) EXPECT_EQ(RegValue(kUninstallKey, value), data) << value;
  // The files' size in KiB: the saver alone is over a megabyte.
  const std::optional<std::string> size = RegValue(kUninstallKey, "EstimatedSize");
  ASSERT_TRUE(size.has_value());
  EXPECT_GT(std::stoul(*size, nullptr, 16), 1024u) << *size;
  EXPECT_FALSE(RegValue(kUninstallKey, "Publisher").has_value()) << "this build names no publisher";
  // Where it lies, the saver finds its model files and draws frames.
  e2e::Process* saver = nullptr;
  ASSERT_NE(StartFullScreen(saver, kSaver), 0u) << saver->Log();
  Keys("q");
  EXPECT_EQ(saver->WaitExit(10), 0) << saver->Log();
  ASSERT_TRUE(Uninstall()) << Reg(std::string("query '") + kUninstallKey + "'");
  EXPECT_EQ(Difference(DriveCPaths(), before), std::set<std::string>{}) << "left behind";
  EXPECT_EQ(Difference(before, DriveCPaths()), std::set<std::string>{}) << "taken away";
  EXPECT_EQ(Reg(std::string("query '") + kUninstallKey + "'").find("Velmora"), std::string::npos);
}

// The current screen saver: made Velmora only when asked (silent: /current), and given back on
// uninstalling only while it still is Velmora.
TEST_F(Installer, MakesVelmoraTheCurrentScreenSaverOnlyWhenAskedAndGivesTheOldOneBack) {
  const std::string other = "C:\\windows\\system32\\other.scr";
  const std::string later = "C:\\windows\\system32\\later.scr";
  const struct {
    const char* name;
    std::optional<std::string> before;
    bool current;
    std::optional<std::string> chosenLater;  // by the user, between installing and uninstalling
    std::optional<std::string> installed, uninstalled;
  } cases[] = {
      {"none, not asked", std::nullopt, false, std::nullopt, std::nullopt, std::nullopt},
      {"another, not asked", other, false, std::nullopt, other, other},
      {"none, asked", std::nullopt, true, std::nullopt, kSaver, std::nullopt},
      {"another, asked", other, true, std::nullopt, kSaver, other},
      {"another, asked, then a third chosen", other, true, later, kSaver, later},
  };
  for (const auto& c : cases) {
    SetScreenSaver(c.before);
    ASSERT_EQ(Install(c.current), 0) << c.name;
    EXPECT_EQ(ScreenSaver(), c.installed) << c.name;
    if (c.chosenLater) SetScreenSaver(c.chosenLater);
    ASSERT_TRUE(Uninstall()) << c.name;
    EXPECT_EQ(ScreenSaver(), c.uninstalled) << c.name;
  }
}

}  // namespace
