// The settings dialog driven like a user drives it, against a real settings file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "EndToEnd.h"
#include "tests/scene/FrameLogLines.h"
#include "tests/settings/DialogCaptions.h"

namespace {

using e2e::SaverTest;

// Points inside the controls, in the dialog's client pixels.
constexpr int kEditX = 100, kEditY = 204;
constexpr int kSaveX = 388, kSaveY = 204;
constexpr int kCloseX = 226, kCloseY = 360;
constexpr int kHiddenOkX = 30, kHiddenOkY = 300;  // where OK would be, were it not clipped away
constexpr int kSiteX = 300, kSiteY = 25;
constexpr int kMailX = 300, kMailY = 52;
constexpr int kDownloadX = 150, kDownloadY = 125;

const std::string kHomePage = VELMORA_HOME_PAGE;
const std::string kEmail = VELMORA_EMAIL;

class Dialog : public SaverTest {
 protected:
  Dialog() = default;
  explicit Dialog(e2e::ScreenSize screen) : SaverTest(screen) {}

  unsigned long Open(e2e::Process*& saver) {
    saver = &StartSaver({"/c"});
    const unsigned long dialog = WaitForWindow("Config");
    Settle();
    return dialog;
  }
  void ReplaceText(unsigned long dialog, const std::string& text) {
    ClickIn(dialog, kEditX, kEditY);
    Keys("End shift+Home BackSpace");
    Type(text);
  }
  // Waits a little for the save that a click or key has started.
  bool StoredTextIs(const std::string& text) {
    return e2e::Eventually([&] { return ReadSettings().find("\nText=" + text + "\n") != std::string::npos; });
  }
};

TEST_F(Dialog, FirstRunShowsTheDefaultAndCreatesTheKey) {
  e2e::Process* saver = nullptr;
  const unsigned long dialog = Open(saver);
  ASSERT_NE(dialog, 0u) << saver->Log();
  EXPECT_EQ(ReadSettings(), "[Software\\Drennick]\n") << "the key, and no value, before anything is saved";
  ClickIn(dialog, kSaveX, kSaveY);
  EXPECT_TRUE(StoredTextIs("Your 3D text")) << ReadSettings();
  ClickIn(dialog, kCloseX, kCloseY);
  EXPECT_EQ(saver->WaitExit(10), 0) << saver->Log();
}

TEST_F(Dialog, TheEditBoxHasTheFocusWithItsTextSelected) {
  e2e::Process* saver = nullptr;
  const unsigned long dialog = Open(saver);
  ASSERT_NE(dialog, 0u) << saver->Log();
  MovePointerInto(dialog, 200, 300);  // an empty spot: keys follow the pointer without a window manager
  Type("typed");
  ClickIn(dialog, kSaveX, kSaveY);
  EXPECT_TRUE(StoredTextIs("typed")) << ReadSettings();
}

// Tab order: the edit box, Cancel and OK (both clipped away, yet in the order), Save, Close.
TEST_F(Dialog, ThreeTabsFromTheEditBoxReachSave) {
  e2e::Process* saver = nullptr;
  const unsigned long dialog = Open(saver);
  ASSERT_NE(dialog, 0u) << saver->Log();
  MovePointerInto(dialog, 200, 300);
  Type("tabbed");
  Keys("Tab Tab Tab space");
  EXPECT_TRUE(StoredTextIs("tabbed")) << ReadSettings();
  Keys("Tab space");  // Close
  EXPECT_EQ(saver->WaitExit(10), 0) << saver->Log();
}

// Enter presses the focused button; the default button (OK) only takes it when no button has the
// focus.
TEST_F(Dialog, EnterPressesTheFocusedButton) {
  const struct {
    const char* tabs;
    const char* button;
    bool stores;
    bool closes;
  } cases[] = {
      {"Tab", "Cancel", false, true},
      {"Tab Tab", "OK", false, true},
      {"Tab Tab Tab", "Save", true, false},
      {"Tab Tab Tab Tab", "Close", false, true},
  };
  for (const auto& c : cases) {
    WriteSettings("[Software\\Drennick]\nText=Before\n");
    e2e::Process* saver = nullptr;
    const unsigned long dialog = Open(saver);
    ASSERT_NE(dialog, 0u) << c.button << saver->Log();
    MovePointerInto(dialog, 200, 300);
    Type("Entered");
    Keys(c.tabs);
    Keys("Return");
    if (c.closes) {
      EXPECT_EQ(saver->WaitExit(10), 0) << c.button << saver->Log();
    } else {
      Settle();
      EXPECT_TRUE(saver->Running()) << c.button;
    }
    EXPECT_TRUE(StoredTextIs(c.stores ? "Entered" : "Before")) << c.button << ": " << ReadSettings();
    if (!c.closes) {
      ClickIn(dialog, kCloseX, kCloseY);
      EXPECT_EQ(saver->WaitExit(10), 0) << c.button << saver->Log();
    }
  }
}

// Round the whole tab order either way (the edit box, Cancel, OK, Save, Close), back to the edit
// box, which selects its text again so that typing replaces it.
TEST_F(Dialog, TabAndShiftTabGoRoundBackToTheEditBox) {
  for (const char* key : {"Tab", "shift+Tab"}) {
    e2e::Process* saver = nullptr;
    const unsigned long dialog = Open(saver);
    ASSERT_NE(dialog, 0u) << key << saver->Log();
    MovePointerInto(dialog, 200, 300);
    for (int press = 0; press < 5; ++press) Keys(key);
    Type(std::string("round ") + key);
    ClickIn(dialog, kSaveX, kSaveY);
    EXPECT_TRUE(StoredTextIs(std::string("round ") + key)) << ReadSettings();
    ClickIn(dialog, kCloseX, kCloseY);
    EXPECT_EQ(saver->WaitExit(10), 0) << key << saver->Log();
  }
}

TEST_F(Dialog, SaveStoresTheTrimmedTextAndCloseKeepsIt) {
  e2e::Process* saver = nullptr;
  const unsigned long dialog = Open(saver);
  ASSERT_NE(dialog, 0u) << saver->Log();
  ReplaceText(dialog, "   Hello there   ");
  ClickIn(dialog, kSaveX, kSaveY);
  EXPECT_TRUE(StoredTextIs("Hello there")) << ReadSettings();
  EXPECT_TRUE(saver->Running()) << "Save leaves the dialog open";
  ClickIn(dialog, kCloseX, kCloseY);
  EXPECT_EQ(saver->WaitExit(10), 0) << saver->Log();
  EXPECT_TRUE(StoredTextIs("Hello there")) << ReadSettings();

  const unsigned long again = Open(saver);
  ASSERT_NE(again, 0u);
  ClickIn(again, kSaveX, kSaveY);  // the box shows what was stored
  EXPECT_TRUE(StoredTextIs("Hello there")) << ReadSettings();
}

// The box holds what was stored, and what is typed, as UTF-8: saving writes back the same bytes.
TEST_F(Dialog, TextBeyondAsciiIsShownAndStoredAsTyped) {
  WriteSettings("[Software\\Drennick]\nText=Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xCE\xA9mega\n");
  e2e::Process* saver = nullptr;
  const unsigned long dialog = Open(saver);
  ASSERT_NE(dialog, 0u) << saver->Log();
  ClickIn(dialog, kSaveX, kSaveY);
  EXPECT_TRUE(StoredTextIs("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xCE\xA9mega")) << ReadSettings();
  ReplaceText(dialog, "Stra\xC3\x9F" "e \xE2\x82\xAC 5\xC2\xBD");
  ClickIn(dialog, kSaveX, kSaveY);
  EXPECT_TRUE(StoredTextIs("Stra\xC3\x9F" "e \xE2\x82\xAC 5\xC2\xBD")) << ReadSettings();
}

// A Greek text typed and saved is in the box again at the next opening (Save there stores what the
// box shows), and the full-screen run then draws a glyph for each letter, none a replacement (its
// frame log counts them). The run's picture is kept beside the test (dialog-greek-full-screen.png).
TEST_F(Dialog, AGreekTextIsStoredShownAgainAndDrawnFullScreen) {
  const std::string greek = "\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1";  // Καλημέρα
  e2e::Process* saver = nullptr;
  for (const bool typing : {true, false}) {
    const unsigned long dialog = Open(saver);
    ASSERT_NE(dialog, 0u) << saver->Log();
    if (typing) ReplaceText(dialog, greek);
    ClickIn(dialog, kSaveX, kSaveY);
    EXPECT_TRUE(StoredTextIs(greek)) << (typing ? "typed: " : "reopened: ") << ReadSettings();
    ClickIn(dialog, kCloseX, kCloseY);
    EXPECT_EQ(saver->WaitExit(10), 0) << saver->Log();
  }

  const std::string frameLog = Dir() + "/frames.log";
  setenv("VELMORA_FRAME_LOG", frameLog.c_str(), 1);
  saver = &StartSaver({"/s"});
  unsetenv("VELMORA_FRAME_LOG");
  const unsigned long window = WaitForWindow("3D Velmora");
  ASSERT_NE(window, 0u) << saver->Log();
  const auto last = [&] {
    const std::vector<FrameLine> lines = ReadFrameLog(frameLog);
    return lines.empty() ? FrameLine{} : lines.back();
  };
  EXPECT_TRUE(e2e::Eventually([&] { return last().glyphs == 8; }, 15)) << "glyphs " << last().glyphs;
  EXPECT_EQ(last().replacements, 0);
  MovePointerInto(window, 600, 500);
  const Image shot = Shot(window);
  EXPECT_TRUE(e2e::ShowsFlag(shot, 300));
  WritePngFile("dialog-greek-full-screen.png", shot);
  Keys("q");
  EXPECT_EQ(saver->WaitExit(10), 0) << saver->Log();
}

TEST_F(Dialog, EnterClosesThroughOkWithoutStoring) {
  e2e::Process* saver = nullptr;
  const unsigned long dialog = Open(saver);
  ASSERT_NE(dialog, 0u) << saver->Log();
  ReplaceText(dialog, "Not stored");
  Keys("Return");
  EXPECT_EQ(saver->WaitExit(10), 0) << saver->Log();
  EXPECT_EQ(ReadSettings(), "[Software\\Drennick]\n");
}

TEST_F(Dialog, EscapeAndClippedButtonsDoNotClose) {
  e2e::Process* saver = nullptr;
  const unsigned long dialog = Open(saver);
  ASSERT_NE(dialog, 0u) << saver->Log();
  MovePointerInto(dialog, kEditX, kEditY);
  Keys("Escape");
  Settle();
  EXPECT_TRUE(saver->Running());
  EXPECT_TRUE(WindowExists("Config"));
  ClickIn(dialog, kHiddenOkX, kHiddenOkY);
  EXPECT_TRUE(saver->Running()) << "a click reached the OK button hidden below the group box";
  ClickIn(dialog, kCloseX, kCloseY);
  EXPECT_EQ(saver->WaitExit(10), 0);
}

TEST_F(Dialog, ATextOfTheWrongTypeIsReportedAndTheBoxStaysEmpty) {
  WriteSettings("[Software\\Drennick]\nText=dword:00000005\n");
  e2e::Process* saver = nullptr;
  saver = &StartSaver({"/c"});
  const unsigned long message = WaitForWindow("Velmora");
  ASSERT_NE(message, 0u) << saver->Log();
  EXPECT_NE(saver->Log().find("Invalid data type for 'Text'"), std::string::npos) << saver->Log();
  MovePointerInto(message, 20, 20);
  Keys("Return");
  const unsigned long dialog = WaitForWindow("Config");
  ASSERT_NE(dialog, 0u) << saver->Log();
  Settle();
  ClickIn(dialog, kSaveX, kSaveY);
  EXPECT_TRUE(StoredTextIs("")) << "the box was not empty: " << ReadSettings();
}

TEST_F(Dialog, AFailedSaveIsReportedAndTheDialogStaysOpen) {
  e2e::Process* saver = nullptr;
  const unsigned long dialog = Open(saver);
  ASSERT_NE(dialog, 0u) << saver->Log();
  std::filesystem::remove(SettingsFile());
  std::filesystem::create_directories(SettingsFile());  // a folder where the file should be
  ClickIn(dialog, kSaveX, kSaveY);
  const unsigned long message = WaitForWindow("Velmora", 5);
  EXPECT_NE(message, 0u);
  const std::string said = "Failed to set data for 'Text': " + SettingsFile() + ": is not a regular file";
  EXPECT_NE(saver->Log().find(said), std::string::npos) << saver->Log();
  if (message != 0) {
    MovePointerInto(message, 20, 20);
    Keys("Return");
  }
  EXPECT_TRUE(WindowExists("Config"));
  EXPECT_TRUE(saver->Running());
}

// Without a publisher's address the banner's lines are no links, and nothing is opened.
TEST_F(Dialog, LinksOpenThePublishersAddresses) {
  e2e::Process* saver = nullptr;
  const unsigned long dialog = Open(saver);
  ASSERT_NE(dialog, 0u) << saver->Log();
  ClickIn(dialog, kSiteX, kSiteY);
  ClickIn(dialog, kMailX, kMailY);
  ClickIn(dialog, kDownloadX, kDownloadY);
  const std::string site = kHomePage.empty() ? "" : kHomePage + "\n";
  const std::string mail = kEmail.empty() ? "" : "mailto:" + kEmail + "\n";
  const std::string expected = site + mail + site;
  if (expected.empty()) Settle(1);
  EXPECT_TRUE(e2e::Eventually([&] { return Opened() == expected; })) << Opened();
  EXPECT_TRUE(saver->Running());
}

// The frame keeps the size the layout was made for, and offers moving and the close box alone.
TEST_F(Dialog, TheFrameKeepsItsSizeAndOffersOnlyTheCloseBox) {
  e2e::Process* saver = nullptr;
  const unsigned long dialog = Open(saver);
  ASSERT_NE(dialog, 0u) << saver->Log();
  const std::string hints = Shell("xprop -id " + std::to_string(dialog) + " WM_NORMAL_HINTS _MOTIF_WM_HINTS");
  EXPECT_NE(hints.find("minimum size: 442 by 387"), std::string::npos) << hints;
  EXPECT_NE(hints.find("maximum size: 442 by 387"), std::string::npos) << hints;
  constexpr const char* kMoveAndCloseOnly = "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x24,";
  EXPECT_NE(hints.find(kMoveAndCloseOnly), std::string::npos) << hints;
}

// The banner picture lies at its own size from the banner's top-left corner, inside the panel's
// 2-pixel border, and is clipped there: every pixel left of and above the captions is the
// picture's own.
TEST_F(Dialog, TheBannerIsThePictureAtItsOwnSizeFromTheTopLeft) {
  const Image banner = ReadJpegFile((std::filesystem::path(VELMORA_BINARY).parent_path() / "banner.jpg").string());
  e2e::Process* saver = nullptr;
  const unsigned long dialog = Open(saver);
  ASSERT_NE(dialog, 0u) << saver->Log();
  const Image shot = Shot(dialog);
  ASSERT_GE(shot.width, 442) << "no picture of the dialog";
  constexpr int kLeft = 1 + 2, kTop = 1 + 2;  // the banner panel at (1, 1), its border
  int wrong = 0;
  std::string first;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 270; ++x) {
      const std::uint8_t* seen = &shot.pixels[(static_cast<std::size_t>(y + kTop) * shot.width + x + kLeft) * shot.channels];
      const std::uint8_t* own = &banner.pixels[(static_cast<std::size_t>(y) * banner.width + x) * banner.channels];
      if (seen[0] == own[0] && seen[1] == own[1] && seen[2] == own[2]) continue;
      if (wrong++ == 0) first = std::to_string(x) + "," + std::to_string(y);
    }
  EXPECT_EQ(wrong, 0) << "banner pixels unlike the picture's own, the first at " << first;
}

// Ink: text drawn darker than any part of the banner's gradient. Each line of the banner that
// shows is drawn whole, clear of the banner's right edge (a clipped caption runs up to it), and
// dark enough to read against the light gradient.
TEST_F(Dialog, EveryCaptionOnTheBannerIsWholeAndReadable) {
  e2e::Process* saver = nullptr;
  const unsigned long dialog = Open(saver);
  ASSERT_NE(dialog, 0u) << saver->Log();
  const Image shot = Shot(dialog);
  ASSERT_GE(shot.width, 442) << "no picture of the dialog";
  const auto isInk = [&shot](int x, int y) {
    const std::uint8_t* pixel = &shot.pixels[(static_cast<std::size_t>(y) * shot.width + x) * shot.channels];
    return (pixel[0] + pixel[1] + pixel[2]) / 3 < 100;
  };
  constexpr int kBannerInnerRight = 1 + 440 - 2;  // the banner panel's sunken border is 2 pixels
  const struct {
    const char* line;
    int top;  // client pixels: the banner panel lies at (1, 1)
    bool shows;
  } lines[] = {
      {"home page or program name", 18, true},
      {"e-mail", 45, !kEmail.empty()},
      {"download more", 118, !kHomePage.empty()},
  };
  for (const auto& line : lines) {
    int rightmostInk = -1;
    for (int y = line.top; y < line.top + 16; ++y)
      for (int x = 150; x < kBannerInnerRight; ++x)
        if (isInk(x, y)) rightmostInk = std::max(rightmostInk, x);
    EXPECT_EQ(rightmostInk >= 0, line.shows) << line.line << ": rightmost ink at " << rightmostInk;
    EXPECT_LT(rightmostInk, kBannerInnerRight - 2) << line.line << " is cut at the banner's edge";
  }
}

// The desktop's text density (the X resource Xft.dpi) above 96 grows the dialog with it; at 96,
// below it or unset, the dialog is as designed. The screen has twice the usual pixels each way, as
// a display of 192 dpi would.
class DenseDialog : public Dialog {
 protected:
  DenseDialog() : Dialog(e2e::ScreenSize{2560, 2048}) {}
};

TEST_F(DenseDialog, XftDpiAbove96GrowsTheDialogAndEveryCaption) {
  using namespace dialog_captions;
  const struct {
    const char* resource;  // none: the resource unset
    int width, height;
  } cases[] = {
      {nullptr, kDesignedWidth, kDesignedHeight},
      {"72", kDesignedWidth, kDesignedHeight},
      {"96", kDesignedWidth, kDesignedHeight},
      {"192", 2 * kDesignedWidth, 2 * kDesignedHeight},
  };
  Image designed, dense;
  for (const auto& c : cases) {
    const std::string name = c.resource != nullptr ? c.resource : "unset";
    Shell(c.resource != nullptr ? "sh -c 'echo Xft.dpi: " + name + " | xrdb -load'" : "xrdb -remove");
    e2e::Process* saver = nullptr;
    const unsigned long dialog = Open(saver);
    ASSERT_NE(dialog, 0u) << name << saver->Log();
    const e2e::Geometry client = WindowGeometry(dialog);
    EXPECT_EQ(client.width, c.width) << "Xft.dpi " << name;
    EXPECT_EQ(client.height, c.height) << "Xft.dpi " << name;
    if (c.resource == nullptr) designed = Shot(dialog);
    if (c.width != kDesignedWidth) dense = Shot(dialog);
    ClickIn(dialog, kCloseX * c.width / kDesignedWidth, kCloseY * c.height / kDesignedHeight);
    EXPECT_EQ(saver->WaitExit(10), 0) << "Xft.dpi " << name << ": Close did not close";
  }
  EXPECT_TRUE(CaptionsGrew(designed, dense, 192));
}

}  // namespace
