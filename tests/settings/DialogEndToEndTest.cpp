// The settings dialog driven like a user drives it, against a real settings file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "EndToEnd.h"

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

class Dialog : public SaverTest {
 protected:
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
  EXPECT_NE(saver->Log().find("Failed to set data for 'Text'"), std::string::npos) << saver->Log();
  if (message != 0) {
    MovePointerInto(message, 20, 20);
    Keys("Return");
  }
  EXPECT_TRUE(WindowExists("Config"));
  EXPECT_TRUE(saver->Running());
}

TEST_F(Dialog, LinksOpenThePublishersAddresses) {
  e2e::Process* saver = nullptr;
  const unsigned long dialog = Open(saver);
  ASSERT_NE(dialog, 0u) << saver->Log();
  ClickIn(dialog, kSiteX, kSiteY);
  ClickIn(dialog, kMailX, kMailY);
  ClickIn(dialog, kDownloadX, kDownloadY);
  const std::string expected = "https://velmora.example.org/\nmailto:velmora@example.org\nhttps://velmora.example.org/\n";
  EXPECT_TRUE(e2e::Eventually([&] { return Opened() == expected; })) << Opened();
  EXPECT_TRUE(saver->Running());
}

}  // namespace
