// The system's saver-password libraries: where they are looked for, the path taken when one or
// its entry is missing, and the calls themselves on a library standing in for the system's.
#include <gtest/gtest.h>

#include <string>

#include "platform/app/Application.h"
#include "platform/app/Form.h"
#include "platform/app/win32/SaverPasswordLibraries.h"
#include "tests/platform/app/win32/PasswordStandIn.h"

namespace {

std::string BesideTheProgram(const char* name) {
  char path[MAX_PATH] = {};
  const std::string program(path, GetModuleFileNameA(nullptr, path, MAX_PATH));
  return program.substr(0, program.find_last_of('\\') + 1) + name;
}

TEST(SaverPasswordLibraries, SystemFolderEndsInABackslashAndHoldsTheSystemsLibraries) {
  const std::string folder = SystemFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '\\');
  EXPECT_NE(folder.find_first_of(":"), std::string::npos) << folder << " is a full path";
  EXPECT_NE(GetFileAttributesA((folder + "kernel32.dll").c_str()), INVALID_FILE_ATTRIBUTES) << folder;
}

TEST(SaverPasswordLibraries, AMissingLibraryOrEntryAsksNothingAndChangesNothing) {
  const struct {
    const char* what;
    std::string path;
    TPasswordStep step;
  } cases[] = {
      {"no such file", SystemFolder() + "velmora-no-such-library.dll", TPasswordStep::NoLibrary},
      {"no system directory known", "", TPasswordStep::NoLibrary},
      {"a library without the entries", SystemFolder() + "kernel32.dll", TPasswordStep::NoEntry},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TPasswordCheck check = VerifyScreenSavePwdIn(c.path, nullptr);
    EXPECT_TRUE(check.passed);
    EXPECT_EQ(check.step, c.step);
    EXPECT_EQ(PwdChangePasswordIn(c.path, nullptr), c.step);
  }
}

// The stand-in is held loaded here as well, so what it recorded outlives each call's own load.
class PasswordStandIn : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(library_, nullptr) << path << ": " << SystemErrorText(GetLastError());
    setAnswer = reinterpret_cast<PasswordStandInAnswer>(
        reinterpret_cast<void*>(GetProcAddress(library_, "PasswordStandInSetAnswer")));
    lastCall = reinterpret_cast<PasswordStandInLastCall>(
        reinterpret_cast<void*>(GetProcAddress(library_, "PasswordStandInLast")));
    ASSERT_TRUE(setAnswer != nullptr && lastCall != nullptr);
  }
  ~PasswordStandIn() override {
    if (owner != nullptr) DestroyWindow(owner);
    if (library_ != nullptr) FreeLibrary(library_);
  }

  const std::string path = BesideTheProgram("velmora_password_standin.dll");
  HMODULE library_ = LoadLibraryA(path.c_str());
  PasswordStandInAnswer setAnswer = nullptr;
  PasswordStandInLastCall lastCall = nullptr;
  HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
};

TEST_F(PasswordStandIn, TheCheckGivesTheOwnerAndTakesTheLibrarysAnswer) {
  for (const BOOL answer : {TRUE, FALSE}) {
    SCOPED_TRACE(answer ? "the right password" : "a wrong or cancelled one");
    setAnswer(answer);
    const int callsBefore = lastCall()->calls;
    const TPasswordCheck check = VerifyScreenSavePwdIn(path, owner);
    EXPECT_EQ(check.step, TPasswordStep::Called);
    EXPECT_EQ(check.passed, answer != FALSE);
    EXPECT_EQ(lastCall()->calls, callsBefore + 1);
    EXPECT_EQ(lastCall()->owner, owner);
  }
}

TEST_F(PasswordStandIn, TheChangeNamesTheSaversKeyAndItsOwnerWithZeroReservedArguments) {
  for (const HWND window : {owner, static_cast<HWND>(nullptr)}) {
    SCOPED_TRACE(window != nullptr ? "an owner window" : "no owner");
    EXPECT_EQ(PwdChangePasswordIn(path, window), TPasswordStep::Called);
    EXPECT_STREQ(lastCall()->registryKey, "SCRSAVE");
    EXPECT_EQ(lastCall()->owner, window);
    EXPECT_EQ(lastCall()->reserved[0], 0u);
    EXPECT_EQ(lastCall()->reserved[1], 0u);
  }
}

// What this system offers: Wine, like Windows of the NT family, has no "password.cpl", so a set
// saver password asks nothing; its "mpr.dll" has the change entry (a stub that shows no dialog).
TEST(SaverPasswordLibraries, OnThisSystemTheCheckAsksNothingAndTheChangeReturns) {
  Application().Initialize();
  TForm form(0, 0, 100, 80, "saver");
  const TPasswordCheck check = VerifySaverPassword(form);
  EXPECT_TRUE(check.passed);
  EXPECT_EQ(check.step, TPasswordStep::NoLibrary);
  EXPECT_NE(ChangeSaverPassword(0), TPasswordStep::NoLibrary) << "every Windows has mpr.dll";
}

}  // namespace
