#pragma once
// Harness for end-to-end tests: a private X server per test (Xvfb, or Xorg's dummy driver for a
// desktop of several monitors; with openbox on it when VELMORA_E2E_WM=openbox), the saver started
// as a real process, xdotool to drive it and x11probe to look at the screen. Every wait is
// bounded; everything started is killed at the end.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/image/Image.h"

namespace e2e {

// A child process with its own environment; stdout and stderr go to a file.
class Process {
 public:
  Process(const std::vector<std::string>& argv, const std::vector<std::string>& environment, const std::string& logFile);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  pid_t Pid() const { return pid_; }
  // The exit status when the process ends within seconds; none while it still runs.
  std::optional<int> WaitExit(double seconds);
  bool Running();
  std::string Log() const;

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string logFile_;
};

struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
};

// The size of the one screen of the test's Xvfb.
struct ScreenSize {
  int width = 1280, height = 1024;
};

class SaverTest : public ::testing::Test {
 protected:
  SaverTest() = default;
  // A desktop of these monitors (outputs of one X screen, in order) in place of Xvfb's one
  // 1280x1024 screen.
  explicit SaverTest(std::vector<Geometry> monitors) : monitors_(std::move(monitors)) {}
  // One screen of that size (a display of twice the density has twice the pixels each way).
  explicit SaverTest(ScreenSize screen) : screen_(screen) {}

  void SetUp() override;
  void TearDown() override;

  // The saver with args, in this test's settings folder, runtime folder and X server.
  Process& StartSaver(const std::vector<std::string>& args);
  // Any other program on this test's X server; environment entries override the usual ones.
  Process& StartProgram(const std::vector<std::string>& argv, const std::string& logName,
                        const std::vector<std::string>& environment = {});

  // A visible window whose name is exactly name, within seconds; 0 when none appeared.
  unsigned long WaitForWindow(const std::string& name, double seconds = 10);
  bool WindowExists(const std::string& name);
  Geometry WindowGeometry(unsigned long window);
  // xdotool with the given arguments on this test's display; its output.
  std::string Xdotool(const std::string& arguments);
  void MovePointerInto(unsigned long window, int x = 20, int y = 20);
  void ClickIn(unsigned long window, int x, int y);
  void Keys(const std::string& keys);
  void Type(const std::string& text);
  // The window's pixels; window 0: the whole screen.
  Image Shot(unsigned long window);
  bool CursorHidden();
  // Lets the programs on the display react (events are asynchronous).
  void Settle(double seconds = 0.4);

  std::string SettingsFile() const { return dir_ + "/config/velmora/registry.ini"; }
  std::string ReadSettings() const;
  void WriteSettings(const std::string& text) const;
  // What the fake desktop "open" commands were asked to open, one line each.
  std::string Opened() const;
  bool UnderWindowManager() const { return windowManager_ != nullptr; }
  // This test's own folder (removed after a passing test).
  const std::string& Dir() const { return dir_; }
  // A shell command on this test's display, bounded to 10 seconds; its standard output.
  std::string Shell(const std::string& command);
  const std::vector<Geometry>& Monitors() const { return monitors_; }

 private:
  void StartServer();
  // argv: the server's command without its -displayfd.
  void LaunchServer(std::vector<std::string> argv);
  void StartMonitorsServer();
  void PlaceMonitors();

  std::vector<Geometry> monitors_;
  ScreenSize screen_;
  std::string dir_;
  std::string display_;
  pid_t server_ = -1;
  Process* windowManager_ = nullptr;  // one of processes_
  std::vector<std::unique_ptr<Process>> processes_;
};

// Polls predicate until it holds or seconds pass; whether it held. For effects that come a little
// after the event that causes them (a file written after a click).
bool Eventually(const std::function<bool()>& predicate, double seconds = 5);

// Mean of the RGB channels over a rectangle of image.
double MeanBrightness(const Image& image, int left, int top, int width, int height);

// The smallest rectangle holding every pixel of region (image pixels) whose mean channel is below
// darkest: the ink of dark text on a light ground. Empty (width 0) when there is none.
Geometry InkBox(const Image& image, const Geometry& region, int darkest);

// Red stripes and gold stars over a lit sky, by the same colour tests as the snapshot checks:
// at least a fiftieth of the pixels red, minimumGold gold ones, and less than half nearly black.
::testing::AssertionResult ShowsFlag(const Image& shot, int minimumGold);

}  // namespace e2e
