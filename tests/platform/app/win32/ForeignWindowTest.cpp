// Windows of other programs: their size, and a form living inside one until it goes, as the
// preview does inside the Screen Saver Settings' window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/app/Application.h"
#include "platform/app/ForeignWindow.h"
#include "platform/app/Form.h"
#include "tests/platform/app/win32/MessagePump.h"

using test_support::DrainMessages;
using test_support::PumpUntil;

namespace {

// A window standing for another program's, with a client area of that size.
HWND MakeHost(int width, int height) {
  // WS_POPUP with no border style has no frame, so the width and height passed are also the client
  // size.
  return CreateWindowExW(0, L"STATIC", L"host", WS_POPUP | WS_VISIBLE, 10, 10, width, height, nullptr, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

TEST(ForeignWindow, SizeOfAWindowOrNoneForNoWindow) {
  HWND live = MakeHost(200, 150);
  HWND gone = MakeHost(50, 50);
  // The window is destroyed at once, so its id names a window that no longer exists.
  DestroyWindow(gone);
  const struct {
    const char* what;
    unsigned long id;
    std::optional<std::pair<int, int>> size;
  } cases[] = {
      {"none", 0, std::nullopt},
      {"a destroyed window", IdFromHandle(gone), std::nullopt},
      {"not a window", 0x7ffffff0, std::nullopt},
      {"a window", IdFromHandle(live), std::make_pair(200, 150)},
      {"the desktop", DesktopWindowId(), std::make_pair(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN))},
  };
  for (const auto& c : cases) {
    // Only presence is compared in every case. Sizes are compared only when both sides have one.
    const auto size = QueryForeignWindow(c.id);
    EXPECT_EQ(size.has_value(), c.size.has_value()) << c.what;
    if (size && c.size) {
      EXPECT_EQ(std::make_pair(size->width, size->height), *c.size) << c.what;
    }
  }
  DestroyWindow(live);
}

TEST(ForeignWindow, OwnWindowsAreThoseOfThisProcess) {
  HWND live = MakeHost(20, 20);
  HWND gone = MakeHost(20, 20);
  DestroyWindow(gone);
  EXPECT_TRUE(OwnWindow(IdFromHandle(live)));
  // A destroyed window no longer counts as this process's own, even though this process made it.
  EXPECT_FALSE(OwnWindow(IdFromHandle(gone)));
  EXPECT_FALSE(OwnWindow(0));
  // The desktop window exists, but it does not belong to this process.
  EXPECT_FALSE(OwnWindow(DesktopWindowId()));
  DestroyWindow(live);
}

// A host that owns the input keeps it: the form inside takes no clicks or keys.
TEST(ForeignWindow, AFormInsideIsAChildAtItsSizeAndGoesWithIt) {
  Application().Initialize();
  for (const bool hostOwnsInput : {false, true}) {
    SCOPED_TRACE(hostOwnsInput ? "the host owns the input" : "the form takes input");
    HWND host = MakeHost(240, 180);
    TForm form(300, 300, 10, 10, "Preview");
    // The bounds equal the host's client size, so the child fills the host exactly.
    form.SetBounds(0, 0, 240, 180);
    form.SetBorderStyle(bsNone);
    form.SetParentWindow(IdFromHandle(host));
    form.SetHostOwnsInput(hostOwnsInput);
    form.Show();
    DrainMessages();
    EXPECT_EQ(GetAncestor(HandleOf(form), GA_PARENT), host);
    EXPECT_NE(GetWindowLongPtrW(HandleOf(form), GWL_STYLE) & WS_CHILD, 0);
    EXPECT_EQ(std::make_pair(form.Width(), form.Height()), std::make_pair(240, 180));
    EXPECT_EQ(std::make_pair(form.Left(), form.Top()), std::make_pair(0, 0));
    // Owning the input shows as a disabled form window, which leaves clicks and keys to the host.
    EXPECT_EQ(IsWindowEnabled(HandleOf(form)) == 0, hostOwnsInput);
    ASSERT_TRUE(form.Showing());
    // Destroying the host takes the child window with it. The form must notice this, stop showing
    // and drop its handle.
    DestroyWindow(host);
    EXPECT_FALSE(form.Showing());
    EXPECT_EQ(HandleOf(form), nullptr);
  }
}

// --- another process

constexpr const char* kHostVariable = "VELMORA_TEST_HOST_WINDOW";

// Not a test of its own: the program that the tests below start, showing its main form inside the
// window they name and running until the form goes.
TEST(PreviewProcess, RunsInsideTheNamedWindow) {
  const char* host = std::getenv(kHostVariable);
  if (host == nullptr) GTEST_SKIP() << "run by the tests that start it, with " << kHostVariable << " set";
  Application().Initialize();
  // The id arrives as decimal text from Start below.
  const unsigned long id = std::stoul(host);
  TForm& form = Application().CreateForm<TForm>(0, 0, 10, 10, "Preview");
  const auto size = QueryForeignWindow(id);
  // When the host has already gone there is no size, and the form keeps its 10 x 10. The test
  // further down expects the run then to end with exit code 0.
  if (size) form.SetBounds(0, 0, size->width, size->height);
  form.SetBorderStyle(bsNone);
  form.SetParentWindow(id);
  Application().Run();
  EXPECT_TRUE(Application().Terminated());
}

class PreviewInAnotherProcess : public ::testing::Test {
 protected:
  ~PreviewInAnotherProcess() override {
    if (process_ != nullptr) {
      // A child that is still running when the fixture goes is killed. 99 is only the exit code it
      // is given.
      TerminateProcess(process_, 99);
      CloseHandle(process_);
    }
  }
  void Start(HWND host) {
    // The variable is set only around the launch. The child inherits it, and clearing it
    // afterwards keeps PreviewProcess skipping when it runs in this process.
    SetEnvironmentVariableA(kHostVariable, std::to_string(IdFromHandle(host)).c_str());
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    // The child is this same test program, filtered down to the PreviewProcess test.
    process_ = test_support::StartProgram(L"\"" + std::wstring(self) + L"\" --gtest_filter=PreviewProcess.*");
    SetEnvironmentVariableA(kHostVariable, nullptr);
    ASSERT_NE(process_, nullptr);
  }
  DWORD ExitCode() const {
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return code;
  }

  HANDLE process_ = nullptr;
};

TEST_F(PreviewInAnotherProcess, ShowsInsideTheHostAndEndsWhenTheHostGoes) {
  HWND host = MakeHost(152, 112);
  Start(host);
  HWND child = nullptr;
  // PumpUntil keeps this thread's messages flowing while it polls for a child window. This thread
  // owns the host.
  ASSERT_TRUE(PumpUntil([&] { return (child = GetWindow(host, GW_CHILD)) != nullptr; }));
  RECT client{};
  GetClientRect(child, &client);
  EXPECT_EQ(std::make_pair(client.right, client.bottom), std::make_pair(152L, 112L));
  DWORD owner = 0;
  GetWindowThreadProcessId(child, &owner);
  // The child window belongs to the started process, not to this one.
  EXPECT_EQ(owner, GetProcessId(process_));
  DestroyWindow(host);
  ASSERT_TRUE(test_support::PumpUntilEnded(process_));
  // Exit code 0, not the fixture's 99, shows that the preview ended on its own when its host went.
  EXPECT_EQ(ExitCode(), 0u);
}

TEST_F(PreviewInAnotherProcess, AHostGoneBeforeTheFormShowsEndsTheRun) {
  HWND host = MakeHost(50, 50);
  DestroyWindow(host);
  // The id passed names a window that is already destroyed.
  Start(host);
  ASSERT_TRUE(test_support::PumpUntilEnded(process_));
  EXPECT_EQ(ExitCode(), 0u);
}

}  // namespace
