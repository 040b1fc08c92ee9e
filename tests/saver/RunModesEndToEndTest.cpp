// The saver's run modes as a user and the desktop see them: real windows on a private X server.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include <string>
#include <vector>

#include "EndToEnd.h"

namespace {

using e2e::Eventually;
using e2e::MeanBrightness;
using e2e::Process;
using e2e::SaverTest;

// The tests find the saver's main window by this caption, and a full-screen window must match the
// screen size exactly.
constexpr const char* kMainCaption = "3D Velmora";
constexpr int kScreenWidth = 1280, kScreenHeight = 1024;

// Each argument is bracketed so empty ones stay visible in failure messages; an empty list prints
// as (no arguments).
std::string Shown(const std::vector<std::string>& args) {
  std::string shown;
  for (const auto& a : args) shown += "[" + a + "]";
  return shown.empty() ? "(no arguments)" : shown;
}

// Adds screenshot checks and one shared password-setting scenario to the SaverTest helpers that
// start the saver, find windows and send input.
class RunModes : public SaverTest {
 protected:
  // The still picture is bright at the top-left corner of the window's plain grey background; the
  // scene covers the whole window with sky and flag.
  bool ShowsStillPicture(unsigned long window) {
    const Image shot = Shot(window);
    // The still picture is told from the scene by two checks together: the top-left box must be
    // bright and the centre must stay plain grey.
    return MeanBrightness(shot, 8, 8, 136, 96) > 60 && PlainBackground(shot);
  }
  bool ShowsScene(unsigned long window) {
    const Image shot = Shot(window);
    // The centre must not be plain grey, and its mean brightness must be above 2, which rules out
    // a window that is still black.
    return !PlainBackground(shot) && MeanBrightness(shot, 400, 400, 200, 200) > 2;
  }
  // KeyOverAnUnreadablePasswordSetting fills this in. saver points at the process StartSaver
  // returned, so callers can read its log and wait for its exit.
  struct ReportedRun {
    e2e::Process* saver;
    unsigned long window;   // 0: the saver's window never came
    unsigned long message;  // 0: no message box
  };
  // A full-screen run whose password setting is a string, after a key over its window.
  ReportedRun KeyOverAnUnreadablePasswordSetting() {
    // A plain string is the wrong type for this setting; the dword: form written later in one test
    // is the readable one.
    WriteSettings("[Control Panel\\Desktop]\nScreenSaveUsePassword=1\n");
    e2e::Process& saver = StartSaver({"/s"});
    const unsigned long window = WaitForWindow(kMainCaption);
    // The helper returns zeros here instead of asserting, so each caller reports the failure along
    // with the saver's log.
    if (window == 0) return {&saver, 0, 0};
    MovePointerInto(window, 300, 300);
    Keys("k");
    // The message box is captioned Velmora alone and gets a shorter wait; 0 means no box came.
    return {&saver, window, WaitForWindow("Velmora", 5)};
  }
  static bool PlainBackground(const Image& shot) {
    // The sampled square runs from 400 up to 600, so shots smaller than 600 on either side are
    // never counted as plain.
    if (shot.width < 600 || shot.height < 600) return false;
    // Pixels are row-major with channels bytes each: at width 1280 with 4 channels, (400,400)
    // starts at byte (400*1280+400)*4 = 2049600. The size_t cast keeps that product out of int.
    const auto at = [&shot](int x, int y) { return &shot.pixels[(static_cast<std::size_t>(y) * shot.width + x) * shot.channels]; };
    const std::uint8_t* first = at(400, 400);
    // The first sample must be grey, with equal channels. Every 7th pixel of the square is then
    // compared with it.
    if (first[0] != first[1] || first[1] != first[2]) return false;
    for (int y = 400; y < 600; y += 7)
      for (int x = 400; x < 600; x += 7)
        if (at(x, y)[0] != first[0] || at(x, y)[2] != first[2]) return false;
    return true;
  }
};

// No arguments and every spelling of /c, with or without a handle after a colon, open the Config
// dialog. The main window never appears, either before or after the dialog closes.
TEST_F(RunModes, SettingsArgumentsOpenTheDialogAndNeverTheScene) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {}, {"/c"}, {"/C"}, {"-c"}, {"/c:1234"}}) {
    auto& saver = StartSaver(args);
    const unsigned long dialog = WaitForWindow("Config");
    ASSERT_NE(dialog, 0u) << Shown(args) << saver.Log();
    EXPECT_FALSE(WindowExists(kMainCaption)) << Shown(args);
    // Position of the Close button inside the dialog: 219 across and 360 down.
    ClickIn(dialog, 1 + 188 + 30, 145 + 203 + 12);  // Close
    EXPECT_EQ(saver.WaitExit(10), 0) << Shown(args) << saver.Log();
    EXPECT_FALSE(WindowExists(kMainCaption)) << Shown(args);
  }
}

TEST_F(RunModes, FullScreenArgumentsCoverTheScreenWithTheScene) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{"/s"}, {"/S"}, {"-s"}}) {
    auto& saver = StartSaver(args);
    const unsigned long window = WaitForWindow(kMainCaption);
    ASSERT_NE(window, 0u) << Shown(args) << saver.Log();
    // Settle lets the window reach its final size before its geometry is read.
    Settle();
    const e2e::Geometry geometry = WindowGeometry(window);
    EXPECT_EQ(geometry.width, kScreenWidth) << Shown(args);
    EXPECT_EQ(geometry.height, kScreenHeight) << Shown(args);
    // The first frame waits for the models and the first draw, which take a while on a busy machine.
    EXPECT_TRUE(e2e::Eventually([&] { return ShowsScene(window); })) << Shown(args);
    MovePointerInto(window, 300, 300);
    Keys("q");
    EXPECT_EQ(saver.WaitExit(10), 0) << Shown(args) << saver.Log();
  }
}

// /p with or without a handle, /a alone, the unknown /x, and /s with a second argument all open a
// full-screen window that ends on Return.
TEST_F(RunModes, OtherSingleArgumentsRunFullScreenWithTheStillPicture) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"/p:1234"}, {"/p"}, {"/a"}, {"/x"}, {"/s", "1234"}}) {
    auto& saver = StartSaver(args);
    const unsigned long window = WaitForWindow(kMainCaption);
    ASSERT_NE(window, 0u) << Shown(args) << saver.Log();
    Settle();
    EXPECT_EQ(WindowGeometry(window).width, kScreenWidth) << Shown(args);
    const bool withScene = args.front() == "/s";  // the scene hangs on the letter alone
    EXPECT_EQ(ShowsStillPicture(window), !withScene) << Shown(args);
    MovePointerInto(window, 300, 300);
    Keys("Return");
    EXPECT_EQ(saver.WaitExit(10), 0) << Shown(args) << saver.Log();
  }
}

// /a with a second argument finishes without ever showing the main window, unlike /a alone in the
// test above.
TEST_F(RunModes, PasswordChangeEndsWithoutAWindow) {
  auto& saver = StartSaver({"/a", "1234"});
  EXPECT_EQ(saver.WaitExit(10), 0) << saver.Log();
  EXPECT_FALSE(WindowExists(kMainCaption));
}

// A second /s run exits 0 with a message, while the first keeps its window, its full width and its
// hidden cursor. Once the first run ends, a third run gets the lock.
TEST_F(RunModes, ASecondFullScreenRunEndsAndLeavesTheFirstAlone) {
  auto& first = StartSaver({"/s"});
  const unsigned long window = WaitForWindow(kMainCaption);
  ASSERT_NE(window, 0u) << first.Log();
  auto& second = StartSaver({"/s"});
  EXPECT_EQ(second.WaitExit(10), 0) << second.Log();
  EXPECT_NE(second.Log().find("velmora: another full-screen run is already running"), std::string::npos)
      << second.Log();
  Settle();
  EXPECT_TRUE(first.Running());
  // The same id comes back from a short wait, so no second main window has replaced the first.
  EXPECT_EQ(WaitForWindow(kMainCaption, 1), window);
  EXPECT_EQ(WindowGeometry(window).width, kScreenWidth);
  MovePointerInto(window, 300, 300);
  EXPECT_TRUE(CursorHidden()) << "the first run's cursor stays hidden";
  Keys("x");
  EXPECT_EQ(first.WaitExit(10), 0);
  // With the first run over, the lock is free again.
  auto& third = StartSaver({"/s"});
  ASSERT_NE(WaitForWindow(kMainCaption), 0u) << third.Log();
}

// An X server without GLX: the run says what is missing and how to get it.
TEST_F(RunModes, AServerWithoutOpenGLIsReportedWithWhatToInstall) {
  // -displayfd 1 makes Xvfb choose a free display and write its number to standard output, which
  // no-glx.log captures; -extension GLX turns GLX off.
  Process& server = StartProgram({"Xvfb", "-displayfd", "1", "-extension", "GLX", "-nolisten", "tcp"}, "no-glx.log");
  std::string number;  // the one line of digits among the server's messages
  ASSERT_TRUE(Eventually([&] {
    std::istringstream log(server.Log());
    // A last line without a newline sets eof and is skipped, so a number that is still being
    // written is never taken early.
    for (std::string line; std::getline(log, line) && !log.eof();) {
      if (!line.empty() && std::all_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        number = line;
        return true;
      }
    }
    return false;
  })) << server.Log();
  // The extra environment entry points this saver at the server that has no GLX.
  auto& saver = StartProgram({VELMORA_BINARY, "/s"}, "velmora-no-glx.log", {"DISPLAY=:" + number});
  EXPECT_TRUE(Eventually([&] { return saver.Log().find("velmora: Insufficient GL support: ") != std::string::npos; }, 10))
      << saver.Log();
  EXPECT_NE(saver.Log().find("install Mesa's OpenGL drivers"), std::string::npos) << saver.Log();
}

TEST_F(RunModes, ALockThatCannotBeTakenIsReportedAndTheRunGoesOn) {
  // A FIFO at the lock's path makes taking the lock fail; the saver must log that and still open
  // its window.
  const std::string planted = Dir() + "/runtime/Velmora::ScreenSaver.lock";
  ASSERT_EQ(mkfifo(planted.c_str(), 0600), 0);
  auto& saver = StartSaver({"/s"});
  ASSERT_NE(WaitForWindow(kMainCaption), 0u) << saver.Log();
  EXPECT_NE(saver.Log().find("cannot take the lock " + planted), std::string::npos) << saver.Log();
  EXPECT_NE(saver.Log().find("running anyway"), std::string::npos) << saver.Log();
  Keys("x");
  EXPECT_EQ(saver.WaitExit(10), 0) << saver.Log();
}

TEST_F(RunModes, OnlyCharacterKeysEndTheFullScreenRun) {
  auto& saver = StartSaver({"/s"});
  const unsigned long window = WaitForWindow(kMainCaption);
  ASSERT_NE(window, 0u) << saver.Log();
  MovePointerInto(window, 300, 300);
  EXPECT_TRUE(CursorHidden());
  // Modifier, arrow and function keys must each leave the run going.
  for (const char* key : {"shift", "ctrl", "Left", "Right", "Up", "Down", "F1", "alt"}) {
    Keys(key);
    EXPECT_TRUE(saver.Running()) << key << " ended the run";
  }
  // The pointer makes ten moves across the window, then every button is clicked; under X, buttons
  // 4 and 5 are the wheel. A short pause follows each click so the saver can react.
  for (int step = 0; step < 10; ++step) MovePointerInto(window, 300 + step * 40, 300 + step * 20);
  for (const char* button : {"1", "2", "3", "4", "5"}) {
    Xdotool(std::string("click ") + button);
    Settle(0.2);
  }
  Settle();
  EXPECT_TRUE(saver.Running()) << "mouse moves, clicks and the wheel ended the run";
  EXPECT_TRUE(CursorHidden());
}

// Each key gets a fresh run, and the cursor must be visible again once that run has exited.
TEST_F(RunModes, EachCharacterKeyEndsTheRunAndShowsTheCursorAgain) {
  for (const char* key : {"a", "Z", "5", "space", "Return", "Escape", "BackSpace", "Tab"}) {
    auto& saver = StartSaver({"/s"});
    const unsigned long window = WaitForWindow(kMainCaption);
    ASSERT_NE(window, 0u) << key << saver.Log();
    MovePointerInto(window, 300, 300);
    EXPECT_TRUE(CursorHidden()) << key;
    Keys(key);
    EXPECT_EQ(saver.WaitExit(10), 0) << key << saver.Log();
    EXPECT_FALSE(CursorHidden()) << key;
  }
}

TEST_F(RunModes, APasswordSettingOfTheWrongTypeIsReportedAndTheRunGoesOn) {
  const auto [saverPointer, window, message] = KeyOverAnUnreadablePasswordSetting();
  e2e::Process& saver = *saverPointer;
  ASSERT_NE(window, 0u) << saver.Log();
  EXPECT_NE(message, 0u) << "no message box";
  EXPECT_NE(saver.Log().find("Invalid data type for 'ScreenSaveUsePassword'"), std::string::npos) << saver.Log();
  EXPECT_TRUE(saver.Running());
  // The box check above does not stop the test, so the box is dismissed only if one came.
  if (message != 0) {
    MovePointerInto(message, 20, 20);
    Keys("Return");
  }
  // A window manager may leave the focus elsewhere once the message box has gone; a click (which
  // does not end the run) gives it back, as a user would.
  ClickIn(window, 300, 300);
  EXPECT_TRUE(saver.Running());
  EXPECT_TRUE(CursorHidden()) << "the cursor stays hidden after the error";
  // The setting is rewritten as a readable dword while this run is still going.
  WriteSettings("[Control Panel\\Desktop]\nScreenSaveUsePassword=dword:00000001\n");
  Keys("k");  // a set password value asks nothing here: the saver ends
  EXPECT_EQ(saver.WaitExit(10), 0) << saver.Log();
}

// Without a click: the saver takes the keyboard back from the box by itself, and the check that
// cannot be read is not asked again.
TEST_F(RunModes, AnUnreadablePasswordSettingIsReportedOnceThenTheNextKeyEndsTheRun) {
  const auto [saverPointer, window, message] = KeyOverAnUnreadablePasswordSetting();
  e2e::Process& saver = *saverPointer;
  ASSERT_NE(window, 0u) << saver.Log();
  ASSERT_NE(message, 0u) << "no message box";
  MovePointerInto(message, 20, 20);
  Keys("Return");
  // Only the box is captioned Velmora, so this check can pass while the main window is still open.
  ASSERT_TRUE(e2e::Eventually([&] { return !WindowExists("Velmora"); })) << "the box did not close";
  Settle();
  EXPECT_TRUE(saver.Running()) << "closing the box is not a key for the saver";
  Keys("k");
  EXPECT_EQ(saver.WaitExit(10), 0) << saver.Log();
  EXPECT_FALSE(WindowExists("Velmora")) << "the box came again";
  const std::string log = saver.Log();
  const std::string error = "Invalid data type for 'ScreenSaveUsePassword'";
  // The first and last positions of the error match only when it appears at most once in the log.
  EXPECT_EQ(log.find(error), log.rfind(error)) << "reported more than once: " << log;
}

TEST_F(RunModes, PreviewShowsThePictureInsideTheHostWindowUntilItIsDestroyed) {
  // A helper program opens a 200 by 150 host window and writes its id as the first line of
  // host.log.
  auto& host = StartProgram({X11PROBE_BINARY, "window", "200", "150"}, "host.log");
  Settle(0.5);
  const std::string hostId = host.Log().substr(0, host.Log().find('\n'));
  ASSERT_FALSE(hostId.empty());
  auto& saver = StartSaver({"/p", hostId});
  Settle(1.5);
  ASSERT_TRUE(saver.Running()) << saver.Log();
  // An exact-caption search among visible windows finds the preview; stoul takes the first id if
  // more than one is printed.
  const std::string children = Xdotool("search --onlyvisible --name '^" + std::string(kMainCaption) + "$'");
  ASSERT_FALSE(children.empty()) << "the preview window was not mapped";
  const unsigned long preview = std::stoul(children);
  const e2e::Geometry geometry = WindowGeometry(preview);
  EXPECT_EQ(geometry.width, 200);
  EXPECT_EQ(geometry.height, 150);
  // The shot of the host includes the preview drawn inside it.
  const Image inHost = Shot(std::stoul(hostId));
  EXPECT_GT(MeanBrightness(inHost, 8, 8, 136, 96), 60) << "the still picture at the top-left";
  // Outside the picture the form's plain face (light grey) covers the host's dark blue.
  EXPECT_GT(MeanBrightness(inHost, 160, 120, 40, 30), 150) << "the form does not cover the host";
  host.WaitExit(0);
  // Killing the host destroys its window, and the saver must notice this and exit 0 on its own.
  kill(host.Pid(), SIGKILL);
  EXPECT_EQ(saver.WaitExit(10), 0) << saver.Log();
}

TEST_F(RunModes, PreviewOfNoWindowEndsWithAMessageNamingWhatWasGiven) {
  struct Case {
    const char* given;
    int status;
    const char* message;
  };
  // Text that is not a usable id, 0 included, exits with 2. A readable id with no window behind it
  // exits with 1. 4194303 and 0x3fffff are the same id, and each message repeats the form it was
  // given in.
  const Case cases[] = {
      {"0", 2, "velmora: /p wants an X window id (decimal or 0x hex), got \"0\""},
      {"-1", 2, "velmora: /p wants an X window id (decimal or 0x hex), got \"-1\""},
      {"1e3", 2, "velmora: /p wants an X window id (decimal or 0x hex), got \"1e3\""},
      {"", 2, "velmora: /p wants an X window id (decimal or 0x hex), got \"\""},
      {"18446744073709551616", 2, "got \"18446744073709551616\""},  // 2 to the 64
      {"not-a-number", 2, "got \"not-a-number\""},
      {"4194303", 1, "velmora: no window 4194303 to show the preview in"},
      {"0x3fffff", 1, "velmora: no window 0x3fffff to show the preview in"},
  };
  for (const Case& c : cases) {
    auto& saver = StartSaver({"/p", c.given});
    EXPECT_EQ(saver.WaitExit(10), c.status) << c.given << saver.Log();
    EXPECT_NE(saver.Log().find(c.message), std::string::npos) << c.given << saver.Log();
  }
  // The root window is the desktop's own: a preview there would cover the screen, and nothing
  // would end it.
  std::string root = Shell("xwininfo -root | awk '/Window id/ { print $4 }'");
  while (!root.empty() && root.back() == '\n') root.pop_back();
  auto& saver = StartSaver({"/p", root});
  EXPECT_EQ(saver.WaitExit(10), 1) << root << saver.Log();
  EXPECT_NE(saver.Log().find("velmora: window " + root + " is the desktop: it cannot hold the preview"),
            std::string::npos)
      << saver.Log();
}

// Every run that needs a window says which program failed and what to do, and fails.
TEST(NoDisplay, EveryWindowRunSaysWhatToDoAndFails) {
  // An empty display runs the saver with DISPLAY unset; the test expects nothing to serve :59999.
  for (const char* display : {"", ":59999"}) {
    for (const char* args : {"", "/s", "/c", "/p 1234", "--root", "--window-id 0x1234"}) {
      const std::string command = std::string("env ") + (*display != '\0' ? "DISPLAY=" : "-u DISPLAY") + display + " " +
                                  VELMORA_BINARY + " " + args + " 2>&1";
      std::string output;
      FILE* pipe = popen(command.c_str(), "r");
      ASSERT_NE(pipe, nullptr);
      char buffer[512];
      while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
      const int status = pclose(pipe);
      // The run must end normally with a non-zero status, not by a signal.
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << command;
      // rfind from position 0 checks that the output starts with the velmora: prefix.
      EXPECT_EQ(output.rfind("velmora: ", 0), 0u) << command << "\n" << output;
      EXPECT_NE(output.find(*display != '\0' ? "\":59999\"" : "DISPLAY is not set"), std::string::npos) << output;
      EXPECT_NE(output.find("velmora --snapshot"), std::string::npos) << output;
      // The whole report is exactly one line, holding the prefix, the display problem and the
      // --snapshot hint together.
      EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    }
  }
}

}  // namespace
