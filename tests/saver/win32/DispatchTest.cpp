// The dispatch table against velmora.scr as Windows starts it: each command line of the table, and
// the words the program reads before the table, run as a process of its own and seen from outside,
// through the windows it shows and how it ends. The test ends each run the way its mode ends: the
// dialog's close box, a character key, the preview's host window going away.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/saver/DispatchCases.h"
#include "tests/support/win32/ChildProcess.h"

namespace {

using test_support::ChildProcess;

constexpr const char* kMainCaption = "3D Velmora";
constexpr const char* kDialogCaption = "Config";
constexpr const wchar_t* kViewerClass = L"VelmoraSceneViewer";
constexpr DWORD kSettleMilliseconds = 20000;  // a busy machine builds the scene slowly

// What a run showed and how it ended, in words, so that a failure says both.
struct Seen {
  std::string shown;  // "the settings dialog", "full screen with the scene", "nothing" ...
  std::optional<DWORD> status;
  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& seen) {
  out << seen.shown << ", ";
  return seen.status ? out << "status " << *seen.status : out << "still running";
}

struct Row {
  std::vector<std::string> args;
  Seen expected;
  const char* says = "";  // a part of what it writes
};

// The table's cases with what each mode shows here; the scene comes with the letter S alone, and a
// preview needs a window to show in.
Seen ExpectedOf(const DispatchCase& c) {
  switch (c.mode) {
    case TRunMode::Properties: return {"the settings dialog", 0};
    case TRunMode::FullScreen: return {c.letter == 'S' ? "full screen with the scene" : "full screen with the still", 0};
    case TRunMode::PasswordChange: return {"nothing", 0};
    case TRunMode::Preview:
      return c.params[1] == kTestWindow ? Seen{"the still inside the host window", 0} : Seen{"nothing", 1};
    case TRunMode::Hosted: break;
  }
  return {"a mode the table has not", std::nullopt};
}

// The table's cases, but one process for the cases that differ only after the mode letter and its
// switch character (/c:1234 beside /c, /s 1234 beside /s): they take the same path through the
// program, and the table's own test reads each of them.
std::vector<Row> Table() {
  std::vector<Row> rows;
  std::set<std::pair<std::string, std::string>> started;
  for (const DispatchCase& c : DispatchCases()) {
    const Seen expected = ExpectedOf(c);
    const std::string switchAndLetter = c.params.empty() ? "" : c.params.front().substr(0, 2);
    if (started.insert({expected.shown + std::to_string(expected.status.value_or(99)), switchAndLetter}).second) {
      rows.push_back({c.params, expected});
    }
  }
  // Before the table: the program's own words, and their bad values.
  rows.push_back({{"--help"}, {"nothing", 0}, "usage: velmora [/s | /c | /p WINDOW | /a WINDOW]"});
  rows.push_back({{"--version"}, {"nothing", 0}, "Velmora "});
  rows.push_back({{"/s", "--max-fps", "0"}, {"nothing", 2}, "(see velmora --help)"});
  rows.push_back({{"--snapshot"}, {"nothing", 2}, "(see velmora --help)"});
  rows.push_back({{"/p", "abc"}, {"nothing", 2}, "velmora: /p wants a window handle (decimal or 0x hex), got \"abc\""});
  // The desktop's own window holds no preview: one there would cover the screen with nothing to end it.
  const std::string desktop = std::to_string(reinterpret_cast<std::uintptr_t>(GetDesktopWindow()) & 0xFFFFFFFFu);
  rows.push_back({{"/p", desktop}, {"nothing", 1}, "is the desktop: it cannot hold the preview"});
  rows.push_back({{"--root"}, {"full screen with the still", 0}});  // no hosted runs here: a word like any
  rows.push_back({{"/s", "--text", "Given"}, {"full screen with the scene", 0}});
  return rows;
}

std::string Shown(const std::vector<std::string>& args) {
  std::string shown;
  for (const auto& a : args) shown += "[" + a + "]";
  return shown.empty() ? "(no arguments)" : shown;
}

// Messages for the test's own host window go on being handled while it waits: a window of another
// process inside it shares its input.
void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

bool PumpUntil(const std::function<bool()>& done, DWORD milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < end) {
    Pump();
    if (done()) return true;
    Sleep(10);
  }
  return done();
}

std::optional<DWORD> WaitExit(const ChildProcess& saver, DWORD milliseconds) {
  std::optional<DWORD> status;
  PumpUntil([&] { return (status = saver.WaitExit(0)).has_value(); }, milliseconds);
  return status;
}

// A visible top-level window of process with the caption.
HWND VisibleWindowOf(DWORD process, const char* caption) {
  struct Search {
    DWORD process;
    const char* caption;
    HWND found;
  } search{process, caption, nullptr};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        char text[64] = {};
        GetWindowTextA(window, text, sizeof text);
        if (owner != s.process || !IsWindowVisible(window) || std::string(text) != s.caption) return TRUE;
        s.found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool HasVisibleViewer(HWND window) {
  bool found = false;
  EnumChildWindows(
      window,
      [](HWND child, LPARAM data) -> BOOL {
        wchar_t name[64] = {};
        GetClassNameW(child, name, 64);
        if (std::wstring(name) == kViewerClass && IsWindowVisible(child)) *reinterpret_cast<bool*>(data) = true;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

HWND ChildOf(HWND host, DWORD process) {
  for (HWND child = GetWindow(host, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(child, &owner);
    if (owner == process) return child;
  }
  return nullptr;
}

std::string FullScreenShown(HWND window) {
  RECT bounds{};
  GetWindowRect(window, &bounds);
  const bool coversScreen = bounds.left == 0 && bounds.top == 0 && bounds.right == GetSystemMetrics(SM_CXSCREEN) &&
                            bounds.bottom == GetSystemMetrics(SM_CYSCREEN);
  const bool onTop = (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  const bool borderless = (GetWindowLongW(window, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME)) == 0;
  if (!coversScreen || !onTop || !borderless) return "a main window that is not full screen";
  return HasVisibleViewer(window) ? "full screen with the scene" : "full screen with the still";
}

std::string PreviewShown(HWND host, HWND child) {
  RECT hostClient{}, bounds{};
  GetClientRect(host, &hostClient);
  GetWindowRect(child, &bounds);
  const bool fits = bounds.right - bounds.left == hostClient.right && bounds.bottom - bounds.top == hostClient.bottom;
  if (!fits || HasVisibleViewer(child)) return "a preview that is not the still at the host's size";
  return "the still inside the host window";
}

// A host window as the desktop's preview pane is: a window of another program, here 152 x 112.
HWND MakeHost() {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"VelmoraDispatchHost";
  RegisterClassW(&windowClass);
  HWND host = CreateWindowExW(0, L"VelmoraDispatchHost", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 180,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  RECT client{0, 0, 152, 112};
  AdjustWindowRect(&client, WS_OVERLAPPEDWINDOW, FALSE);
  SetWindowPos(host, nullptr, 0, 0, client.right - client.left, client.bottom - client.top, SWP_NOMOVE | SWP_NOZORDER);
  return host;
}

// One row's run: started at once, then seen and ended. Only one full-screen run may be under way
// at a time (a second one is refused); the other modes run side by side, which keeps the table's
// many process starts from adding up.
class RowRun {
 public:
  explicit RowRun(const Row& row) : row_(row), args_(row.args) {
    for (std::string& arg : args_) {
      if (arg != kTestWindow) continue;
      host_ = MakeHost();
      arg = std::to_string(reinterpret_cast<std::uintptr_t>(host_));
    }
    saver_.emplace(test_support::BesideTest(VELMORA_PROGRAM_FROM_TEST), args_);
  }

  // Waits for what the run shows, ends it the way that mode ends, and checks both.
  void SeeAndEnd() {
    Seen seen{"nothing", std::nullopt};
    HWND dialog = nullptr, main = nullptr, preview = nullptr;
    PumpUntil(
        [&] {
          dialog = VisibleWindowOf(saver_->Id(), kDialogCaption);
          main = VisibleWindowOf(saver_->Id(), kMainCaption);
          preview = host_ != nullptr ? ChildOf(host_, saver_->Id()) : nullptr;
          return dialog != nullptr || main != nullptr || (preview != nullptr && IsWindowVisible(preview)) ||
                 !saver_->Running();
        },
        kSettleMilliseconds);
    if (dialog != nullptr) {
      seen.shown = main == nullptr ? "the settings dialog" : "the settings dialog over the main window";
      PostMessageW(dialog, WM_CLOSE, 0, 0);
    } else if (main != nullptr) {
      seen.shown = FullScreenShown(main);
      PostMessageW(main, WM_CHAR, 'q', 0);
    } else if (preview != nullptr) {
      seen.shown = PreviewShown(host_, preview);
    }
    if (host_ != nullptr) DestroyWindow(host_);
    seen.status = WaitExit(*saver_, kSettleMilliseconds);
    const std::string output = saver_->Output();
    EXPECT_EQ(seen, row_.expected) << Shown(row_.args) << "\n" << output;
    EXPECT_NE(output.find(row_.says), std::string::npos) << Shown(row_.args) << " wrote: " << output;
  }

 private:
  const Row& row_;
  std::vector<std::string> args_;
  HWND host_ = nullptr;
  std::optional<ChildProcess> saver_;
};

bool FullScreen(const Row& row) { return row.expected.shown.starts_with("full screen"); }

TEST(Dispatch, EachCommandLineShowsItsModeAndEndsAsThatModeEnds) {
  const std::vector<Row> rows = Table();
  std::vector<std::unique_ptr<RowRun>> sideBySide;
  for (const Row& row : rows)
    if (!FullScreen(row)) sideBySide.push_back(std::make_unique<RowRun>(row));
  for (const Row& row : rows)
    if (FullScreen(row)) RowRun(row).SeeAndEnd();
  for (const auto& run : sideBySide) run->SeeAndEnd();
}

TEST(Dispatch, ASecondFullScreenRunEndsAtOnceAndLeavesTheFirstRunning) {
  const std::string program = test_support::BesideTest(VELMORA_PROGRAM_FROM_TEST);
  ChildProcess first(program, {"/s"});
  HWND window = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (window = VisibleWindowOf(first.Id(), kMainCaption)) != nullptr; },
                        kSettleMilliseconds))
      << first.Output();
  ChildProcess second(program, {"/s"});
  EXPECT_EQ(WaitExit(second, kSettleMilliseconds), 0u) << second.Output();
  EXPECT_EQ(VisibleWindowOf(second.Id(), kMainCaption), nullptr);
  EXPECT_TRUE(first.Running());
  EXPECT_EQ(FullScreenShown(window), "full screen with the scene");
  PostMessageW(window, WM_CHAR, 'q', 0);
  EXPECT_EQ(WaitExit(first, kSettleMilliseconds), 0u) << first.Output();
}

}  // namespace
