// velmora.scr under Wine as Windows and a user drive it: the full-screen run, its ending and its
// single instance, the settings dialog and the registry, the preview inside a window of another
// program, the password change.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "WineSaverTest.h"
#include "tests/scene/FlagPicture.h"
#include "tests/scene/FrameLogLines.h"

namespace {

using e2e::Eventually;
using wine_e2e::kMainCaption;
using wine_e2e::WineSaverTest;

constexpr const char* kSettingsKey = "HKCU\\Software\\Drennick";

// The text runs rightwards from its anchor (-6.3, -3, 0.15), a fifth of a unit tall, and blends
// additively: in a band there, many pixels are much brighter than in a run without text at about
// the same moment, and hardly any darker. (The two cameras differ by up to a frame's step, which
// moves edges by a pixel or so: as many pixels darker as brighter.)
::testing::AssertionResult TextStandsAt(const Image& with, const Image& without, const FrameLine& frame) {
  const Pixel anchor =
      FlagView::FromEye(frame.eye, static_cast<float>(frame.focal), with.width, with.height).Project({-6.3f, -3, 0.15f});
  int brighter = 0, darker = 0;
  for (int y = static_cast<int>(anchor.y) - 25; y < anchor.y + 25; ++y)
    for (int x = static_cast<int>(anchor.x) - 80; x < anchor.x + 320; ++x) {
      if (x < 0 || y < 0 || x >= with.width || y >= with.height) continue;
      const Rgb a = At(with, x, y), b = At(without, x, y);
      const int gain = (a.r + a.g + a.b) - (b.r + b.g + b.b);
      brighter += gain > 120 ? 1 : 0;
      darker += gain < -120 ? 1 : 0;
    }
  if (brighter - darker < 150)
    return ::testing::AssertionFailure() << "no text right of (" << anchor.x << ", " << anchor.y << "): " << brighter
                                         << " pixels brighter, " << darker << " darker";
  return ::testing::AssertionSuccess();
}

class WineRunModes : public WineSaverTest {
 protected:
  // The screen while a full-screen run is stopped once its scene time has passed after, and the
  // frame it shows (or the one just before it, a small step of the camera, far less than the
  // checks' margins).
  std::pair<Image, FrameLine> Still(const e2e::Process& saver, double after = 0) {
    Eventually([&] { return LastFrame().time > after; }, after + 20);
    kill(saver.Pid(), SIGSTOP);
    Image shot = Shot(0);
    const FrameLine frame = LastFrame();
    kill(saver.Pid(), SIGCONT);
    return {std::move(shot), frame};
  }
  // The text's value as `reg export` writes it (a UTF-16 file, read here as UTF-8), so that
  // characters beyond the console's code page come through; none when it is not there.
  std::optional<std::string> ExportedText(const std::string& file) {
    Shell("wine reg export '" + std::string(kSettingsKey) + "' '" + wine_e2e::WindowsPath(file) + "' /y");
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::u16string wide;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
      wide += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    const std::u16string prefix = u"\"Text\"=\"";
    const std::size_t start = wide.find(prefix);
    if (start == std::u16string::npos) return std::nullopt;
    const std::size_t end = wide.find(u'"', start + prefix.size());
    std::string utf8;
    for (const char16_t c : wide.substr(start + prefix.size(), end - start - prefix.size())) {
      if (c < 0x80) {
        utf8 += static_cast<char>(c);
      } else if (c < 0x800) {
        utf8 += static_cast<char>(0xC0 | c >> 6);
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        utf8 += static_cast<char>(0xE0 | c >> 12);
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    return utf8;
  }
};

TEST_F(WineRunModes, FullScreenShowsTheFlagUnderTheSkyWithTheClock) {
  e2e::Process* saver = nullptr;
  const unsigned long window = StartFullScreen(saver);
  ASSERT_NE(window, 0u) << saver->Log();
  const auto [shot, frame] = Still(*saver);
  ASSERT_EQ(std::make_pair(shot.width, shot.height), std::make_pair(1280, 1024));
  EXPECT_TRUE(e2e::ShowsFlag(shot, 300));
  EXPECT_TRUE(FullScreenFlagSeenFrom(shot, frame));
  Keys("q");
  EXPECT_EQ(saver->WaitExit(10), 0) << saver->Log();
}

TEST_F(WineRunModes, ShiftAndTheMouseLeaveTheRunACharacterKeyEndsIt) {
  e2e::Process* saver = nullptr;
  const unsigned long window = StartFullScreen(saver);
  ASSERT_NE(window, 0u) << saver->Log();
  EXPECT_TRUE(CursorHidden());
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
  // When the camera looks at the front of the flag and the text: Wine draws the glyphs' front
  // faces alone, a thin line from the side.
  constexpr double kFacing = 7.854;
  // The run to compare with: no text at all.
  Reg(std::string("add '") + kSettingsKey + "' /v Text /t REG_SZ /d '' /f");
  e2e::Process* saver = nullptr;
  unsigned long window = StartFullScreen(saver);
  ASSERT_NE(window, 0u) << saver->Log();
  const Image withoutText = Still(*saver, kFacing).first;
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
  const auto [withText, withFrame] = Still(*saver, kFacing);
  EXPECT_TRUE(TextStandsAt(withText, withoutText, withFrame));
  Keys("q");
  EXPECT_EQ(saver->WaitExit(10), 0) << saver->Log();
}

// A Greek text typed in the dialog and saved is in the box again at the next opening (Save there
// stores what the box shows), and the full-screen run draws a glyph for each letter, none a
// replacement (its frame log counts them).
TEST_F(WineRunModes, AGreekTextIsStoredShownAgainAndDrawnFullScreen) {
  // Keys of the Greek layout alone: its accented letters come through dead keys.
  const std::string greek = "\xCE\x9A\xCE\x91\xCE\x9B\xCE\x97\xCE\x9C\xCE\x95\xCE\xA1\xCE\x91";  // ΚΑΛΗΜΕΡΑ
  const std::string exported = Dir() + "/settings.reg";
  // Wine reads the keyboard's layout when a program starts and types only what the layout holds:
  // a Greek keyboard, as a Greek user has, with the US layout as a second group.
  Shell("setxkbmap -layout us,gr");
  for (const bool typing : {true, false}) {
    auto& settings = StartScr({"/c"});
    const unsigned long dialog = WaitForWindow("Config", 20);
    ASSERT_NE(dialog, 0u) << settings.Log();
    MovePointerInto(dialog, 200, 300);
    if (typing) Type(greek);    // the edit box has the focus with its text selected
    Keys("Tab Tab Tab space");  // Save
    EXPECT_TRUE(Eventually([&] { return ExportedText(exported) == greek; }))
        << (typing ? "typed: " : "reopened: ") << ExportedText(exported).value_or("(none)");
    Keys("Tab space");  // Close
    EXPECT_EQ(settings.WaitExit(10), 0) << settings.Log();
  }
  e2e::Process* saver = nullptr;
  const unsigned long window = StartFullScreen(saver);
  ASSERT_NE(window, 0u) << saver->Log();
  EXPECT_TRUE(Eventually([&] { return LastFrame().glyphs == 8; }, 20))
      << "glyphs " << LastFrame().glyphs << " at frame " << LastFrame().frame << "\n" << saver->Log();
  EXPECT_EQ(LastFrame().replacements, 0);
  Keys("q");
  EXPECT_EQ(saver->WaitExit(10), 0) << saver->Log();
}

TEST_F(WineRunModes, PreviewFillsTheHostWindowAndEndsWhenItIsDestroyed) {
  const std::string destroyFile = Dir() + "/destroy";
  auto& host = StartWine({wine_e2e::WindowsBuild() + "/tests/wine/preview-host.exe", "200", "150",
                          wine_e2e::WindowsPath(destroyFile)},
                         "host.log");
  ASSERT_TRUE(Eventually([&] { return host.Log().find('\n') != std::string::npos; }, 20)) << host.Log();
  // The C runtime of a console program ends its lines with "\r\n".
  const std::string handle = host.Log().substr(0, host.Log().find_first_of("\r\n"));
  ASSERT_NE(WaitForWindow("Velmora preview host"), 0u);
  auto& saver = StartScr({"/p", handle});
  // The form, the still picture on it, fills the host's client area (what it draws there reaches
  // no screenshot under Wine; see the host).
  EXPECT_TRUE(Eventually([&] { return host.Log().find("child 200x150 visible") != std::string::npos; }, 20))
      << host.Log() << saver.Log();
  EXPECT_TRUE(saver.Running()) << saver.Log();
  std::ofstream(destroyFile).close();  // the host destroys its window once this file exists
  ASSERT_TRUE(Eventually([&] { return host.Log().find("destroyed") != std::string::npos; })) << host.Log();
  EXPECT_EQ(saver.WaitExit(10), 0) << saver.Log();
  EXPECT_TRUE(host.Running()) << "the host program ended, not only its window";
}

// Links, pipes and devices made on the Linux side, where Wine's drive Z: shows them: a Unix link
// has no reparse point for Windows to see, and a pipe's or device's attributes cannot be read by
// name, yet the snapshot treats them as it does on Linux.
TEST_F(WineRunModes, ASnapshotWritesThroughALinkAndNamesAPipeOrADevice) {
  std::filesystem::create_directory(Dir() + "/real");
  std::ofstream(Dir() + "/real/still.png") << "old";
  std::filesystem::create_symlink("real/still.png", Dir() + "/link.png");
  std::filesystem::create_symlink(Dir() + "/link.png", Dir() + "/link-to-link.png");
  ASSERT_EQ(mkfifo((Dir() + "/pipe.png").c_str(), 0644), 0);
  struct Case {
    std::string target;
    int status;
    const char* said;  // on stderr; nullptr: a picture written through the links
  };
  const Case cases[] = {
      {Dir() + "/link.png", 0, nullptr},
      {Dir() + "/link-to-link.png", 0, nullptr},
      {Dir() + "/pipe.png", 1, "pipe.png: is a pipe, not a file; it was left alone"},
      {"/dev/null", 1, "null: is a device, not a file; it was left alone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    std::filesystem::remove(Dir() + "/real/still.png");
    std::ofstream(Dir() + "/real/still.png") << "old";
    auto& snapshot = StartScr({"--snapshot", wine_e2e::WindowsPath(c.target), "--size", "160x90"});
    EXPECT_EQ(snapshot.WaitExit(60), c.status) << snapshot.Log();
    if (c.said != nullptr) {
      EXPECT_NE(snapshot.Log().find(c.said), std::string::npos) << snapshot.Log();
    } else {
      std::string head(8, '\0');
      std::ifstream(Dir() + "/real/still.png", std::ios::binary).read(head.data(), 8);
      EXPECT_EQ(head, "\x89PNG\r\n\x1a\n") << "the link's target holds the picture";
    }
  }
  EXPECT_TRUE(std::filesystem::is_symlink(Dir() + "/link.png"));
  EXPECT_TRUE(std::filesystem::is_symlink(Dir() + "/link-to-link.png"));
  EXPECT_TRUE(std::filesystem::is_fifo(Dir() + "/pipe.png"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir() + "/real"), {}), 1)
      << "no temporary beside the link's target";
}

TEST_F(WineRunModes, PasswordChangeEndsWithoutAWindow) {
  auto& saver = StartScr({"/a", "1234"});
  EXPECT_EQ(saver.WaitExit(20), 0) << saver.Log();
  EXPECT_FALSE(WindowExists(kMainCaption));
}

}  // namespace
