// What runs on the message loop besides forms: timers, the system's requests to end, and the
// cursor's display count.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/app/Application.h"
#include "platform/app/Cursor.h"
#include "platform/app/TerminationSignals.h"
#include "platform/app/Timer.h"
#include "tests/platform/app/win32/MessagePump.h"

using test_support::PumpUntil;

namespace {

// The first timer switches itself off on its third tick, and the second starts only after that.
// The second's five ticks give the first time to tick again if switching it off had not held, so
// firstTicks must still be 3.
TEST(Timer, TicksUntilDisabledWhileAnotherGoesOn) {
  TTimer first;
  TTimer second;
  int firstTicks = 0;
  int secondTicks = 0;
  first.SetInterval(1);
  first.OnTimer = [&] {
    // The timer is switched off from inside its own handler. The count stays at 3 only if no tick
    // is delivered after SetEnabled(false).
    if (++firstTicks == 3) first.SetEnabled(false);
  };
  second.SetInterval(1);
  second.OnTimer = [&] { ++secondTicks; };
  first.SetEnabled(true);
  ASSERT_TRUE(PumpUntil([&] { return !first.Enabled(); }));
  second.SetEnabled(true);
  ASSERT_TRUE(PumpUntil([&] { return secondTicks == 5; }));
  EXPECT_EQ(firstTicks, 3);

  second.SetEnabled(false);
  // The second timer goes off before the first comes back on, so secondTicks stays at 5 while
  // firstTicks climbs from 3 to 5.
  first.SetEnabled(true);
  ASSERT_TRUE(PumpUntil([&] { return firstTicks == 5; })) << "enabled again, it ticks again";
  EXPECT_EQ(secondTicks, 5);
}

TEST(Timer, AnErrorInATickGoesToTheErrorHandlerAndTheTimerGoesOn) {
  // With message boxes off, the report of the error is what the captured stderr below is checked
  // against.
  Application().SetErrorMessageBoxes(false);
  TTimer timer;
  int ticks = 0;
  timer.SetInterval(1);
  timer.OnTimer = [&] {
    // Only the first tick throws. Reaching three ticks shows the timer went on after the error,
    // and the stderr check expects the message exactly once.
    if (++ticks == 1) throw std::runtime_error("no picture");
  };
  timer.SetEnabled(true);
  testing::internal::CaptureStderr();
  // Capture starts before pumping because the throwing tick is among the first messages handled.
  const bool ticked = PumpUntil([&] { return ticks == 3; });
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "velmora: no picture\n");
  EXPECT_TRUE(ticked);
}

// Runs taskkill on this process without /f: a polite request, WM_CLOSE to its top-level windows.
bool AskToEnd() {
  // PumpUntilEnded keeps handling messages while waiting, since taskkill may wait on this
  // process's windows. The result is false if taskkill cannot start or does not end within
  // PumpUntil's minute.
  HANDLE process = test_support::StartProgram(L"taskkill.exe /pid " + std::to_wstring(GetCurrentProcessId()));
  if (process == nullptr) return false;
  const bool ended = test_support::PumpUntilEnded(process);
  CloseHandle(process);
  return ended;
}

// The system's requests to end, counted with the thread each ran on.
class EndRequests : public ::testing::Test {
 protected:
  // Each request raises the count and records the thread it ran on. That lets tests check both how
  // many times the handler ran and that it ran on the loop's thread.
  std::function<void()> Counter() {
    return [this] {
      ++requests_;
      handlerThread_ = GetCurrentThreadId();
    };
  }

  int requests_ = 0;
  DWORD handlerThread_ = 0;
  // The object is held in an optional so a test can destroy it and make a new one. requests_ and
  // handlerThread_ are declared earlier, so they are set before it is made.
  std::optional<TTerminationSignals> signals_{std::in_place, Counter()};
};

TEST_F(EndRequests, TaskkillsPoliteRequestRunsTheHandlerOnceOnTheLoop) {
  ASSERT_TRUE(AskToEnd());
  ASSERT_TRUE(PumpUntil([&] { return requests_ > 0; }));
  EXPECT_EQ(requests_, 1);
  EXPECT_EQ(handlerThread_, GetCurrentThreadId());
}

TEST_F(EndRequests, CtrlCInTheConsoleRunsTheHandlerOnTheLoop) {
  // A console of its own when run without one: Ctrl+C reaches only us there.
  if (!AllocConsole() && GetLastError() != ERROR_ACCESS_DENIED) GTEST_SKIP() << "no console to press Ctrl+C in";
  // Process group 0 sends the event to every process attached to this console.
  if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) {
    GTEST_SKIP() << "the console cannot press Ctrl+C here (Wine's without a terminal cannot)";
  }
  ASSERT_TRUE(PumpUntil([&] { return requests_ > 0; }));
  EXPECT_EQ(handlerThread_, GetCurrentThreadId());
}

TEST_F(EndRequests, AnObjectMadeAfterAnotherWentHearsThemAlike) {
  // The first object is destroyed before the second is made.
  signals_.reset();
  signals_.emplace(Counter());
  ASSERT_TRUE(AskToEnd());
  // Both objects' counters raise the same requests_, so waiting for exactly 1 expects a single
  // call of the handler.
  EXPECT_TRUE(PumpUntil([&] { return requests_ == 1; }));
}

TEST(Cursor, TheDisplayCountHidesBelowZero) {
  // Starting from a display count of 0, hiding twice gives -1 and then -2. One show gives -1,
  // still hidden, and the next gives 0, shown. The table ends back at 0.
  const struct {
    bool show;
    int count;
    bool hidden;
  } steps[] = {{false, -1, true}, {false, -2, true}, {true, -1, true},
               {true, 0, false},  {true, 1, false},  {false, 0, false}};
  for (const auto& step : steps) {
    EXPECT_EQ(ShowCursor(step.show), step.count);
    EXPECT_EQ(CursorHidden(), step.hidden) << step.count;
  }
}

}  // namespace
