/*
 * Implements the end-to-end harness. Process starts a child with posix_spawnp in a process group
 * of its own, with stdout and stderr appended to one log file; it records the exit status when
 * waited on, or kills the whole group when destroyed before then. SaverTest's SetUp makes a
 * private temporary folder and stub openers, then starts an X server whose display number it reads
 * back from the server itself. StartProgram runs each program with that display and the test's
 * folders merged over the current environment. TearDown destroys the processes before it ends the
 * server. The free functions measure screenshots: mean brightness, the box of dark ink, and colour
 * counts for the flag.
 */
#include "EndToEnd.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

// The POSIX process environment, copied into children and passed unchanged to the X server.
extern char** environ;

namespace e2e {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A file that cannot be opened gives an empty string, as Opened() does before any stub has run.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The pointers point into strings, so strings must outlive the result; the trailing null ends the
// array as argv and envp need.
std::vector<char*> CStrings(const std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (const auto& s : strings) result.push_back(const_cast<char*>(s.c_str()));
  result.push_back(nullptr);
  return result;
}

std::vector<std::string> CurrentEnvironment() {
  std::vector<std::string> result;
  for (char** e = environ; *e != nullptr; ++e) result.emplace_back(*e);
  return result;
}

// Later entries win over earlier ones with the same name.
std::vector<std::string> Merged(std::vector<std::string> base, const std::vector<std::string>& overrides) {
  for (const auto& entry : overrides) {
    // The name keeps its '=', so "DISPLAY=:5" removes "DISPLAY=:0" but not "DISPLAYX=1"; rfind at
    // 0 is a prefix test.
    const std::string name = entry.substr(0, entry.find('=') + 1);
    std::erase_if(base, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
    base.push_back(entry);
  }
  return base;
}

void WriteExecutable(const std::string& path, const std::string& text) {
  std::ofstream(path) << text;
  // owner_all replaces the permissions with read, write and execute for the owner, so the stub can
  // be run as a script.
  fs::permissions(path, fs::perms::owner_all);
}

}  // namespace

// --- Process

Process::Process(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                 const std::string& logFile)
    : logFile_(logFile) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  // Descriptor 2 duplicates 1, so stderr lands in the same appended log as stdout.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);  // its own group: killed with its children
  auto args = CStrings(argv);
  auto env = CStrings(environment);
  // A failed spawn leaves pid_ at -1, so WaitExit returns nothing and the destructor sends no
  // signal.
  if (posix_spawnp(&pid_, args[0], &actions, &attributes, args.data(), env.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
}

Process::~Process() {
  if (pid_ > 0 && !status_) {
    // The negative pid signals the whole group made by POSIX_SPAWN_SETPGROUP, children included;
    // waitpid then reaps the child. Once a status is recorded the child is already reaped, so no
    // signal is sent.
    kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

// Polls every 50 ms with WNOHANG until the deadline. The status is cached, so later calls return
// it at once. A signal gives 128 plus its number, as a shell does: SIGKILL gives 137.
std::optional<int> Process::WaitExit(double seconds) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (!status_ && pid_ > 0) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    if (Clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return status_;
}

// WaitExit(0) makes one check without blocking, and records the status if the child has ended.
bool Process::Running() { return pid_ > 0 && !WaitExit(0); }

std::string Process::Log() const { return ReadFile(logFile_); }

// --- the fixture

void SaverTest::SetUp() {
  // mkdtemp replaces the XXXXXX in place, so pattern then holds the folder's path.
  char pattern[] = "/tmp/velmora-e2e-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  dir_ = pattern;
  for (const char* sub : {"config", "runtime", "bin"}) fs::create_directory(dir_ + "/" + sub);
  fs::permissions(dir_ + "/runtime", fs::perms::owner_all);
  // The desktop's "open" commands, so that no browser or mailer is started.
  for (const char* opener : {"xdg-open", "xdg-email"}) {
    // Each stub appends its arguments to opened.txt, which Opened() reads; the stubs are found
    // first because StartProgram puts this bin folder ahead of PATH.
    WriteExecutable(dir_ + "/bin/" + opener, "#!/bin/sh\necho \"$@\" >> '" + dir_ + "/opened.txt'\n");
  }
  StartServer();
}

void SaverTest::StartServer() {
  if (monitors_.empty()) {
    // With the default ScreenSize this is "1280x1024x24".
    const std::string size = std::to_string(screen_.width) + "x" + std::to_string(screen_.height) + "x24";
    LaunchServer({"Xvfb", "-screen", "0", size, "-nolisten", "tcp", "-noreset"});
  } else {
    StartMonitorsServer();
  }
  // A skip or a failed assertion while starting the server leaves nothing to put a window manager
  // on.
  if (HasFatalFailure() || IsSkipped()) return;
  const char* wm = std::getenv("VELMORA_E2E_WM");
  if (wm != nullptr && std::string(wm) == "openbox") {
    windowManager_ = &StartProgram({"openbox", "--sm-disable"}, "openbox.log");
    Settle(1.0);
  }
}

void SaverTest::LaunchServer(std::vector<std::string> argv) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  // The server writes its display number and a newline to this descriptor once it accepts clients:
  // "5\n" becomes ":5".
  argv.insert(argv.begin() + 1, {"-displayfd", std::to_string(pipeFds[1])});
  auto args = CStrings(argv);
  ASSERT_EQ(posix_spawnp(&server_, args[0], nullptr, nullptr, args.data(), environ), 0);
  // Closing the parent's write end lets read see end of file if the server dies without writing,
  // instead of blocking.
  close(pipeFds[1]);
  std::string number;
  char c = 0;
  while (read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
  close(pipeFds[0]);
  ASSERT_FALSE(number.empty()) << argv[0] << " did not start";
  display_ = ":" + number;
}

namespace {

constexpr const char* kDummyDriver = "/usr/lib/xorg/modules/drivers/dummy_drv.so";

}  // namespace

// Xorg takes a configuration file from anywhere only when run as root.
void SaverTest::StartMonitorsServer() {
  // GTEST_SKIP returns only from this function; StartServer checks IsSkipped afterwards.
  if (geteuid() != 0 || !fs::exists(kDummyDriver)) {
    GTEST_SKIP() << "a desktop of several monitors needs root and Xorg's dummy driver";
  }
  LaunchServer({"Xorg", "-noreset", "-nolisten", "tcp", "-config", XORG_MONITORS_CONFIG, "-logfile", dir_ + "/xorg.log"});
  if (HasFatalFailure()) return;
  PlaceMonitors();
}

// Each monitor's mode is named by its size ("1024x768"), one of the configuration's modes.
void SaverTest::PlaceMonitors() {
  std::string outputs;
  for (std::size_t k = 0; k < monitors_.size(); ++k) {
    const Geometry& m = monitors_[k];
    const std::string output = "DUMMY" + std::to_string(k);
    const std::string mode = std::to_string(m.width) + "x" + std::to_string(m.height);
    Shell("xrandr --addmode " + output + " " + mode);
    // Two monitors {0,0,1024,768} and {1024,0,1280,1024} give " --output DUMMY0 --mode 1024x768
    // --pos 0x0 --primary --output DUMMY1 --mode 1280x1024 --pos 1024x0".
    outputs += " --output " + output + " --mode " + mode + " --pos " + std::to_string(m.x) + "x" + std::to_string(m.y) +
               (k == 0 ? " --primary" : "");
  }
  Shell("xrandr" + outputs);
  const std::string expected = "Monitors: " + std::to_string(monitors_.size());
  // Waits until xrandr's listing begins with the count of monitors asked for.
  ASSERT_TRUE(Eventually([&] { return Shell("xrandr --listmonitors").rfind(expected, 0) == 0; }))
      << "xrandr did not place the monitors: " << Shell("xrandr --listmonitors");
}

void SaverTest::TearDown() {
  // The programs are killed before the server they are connected to is stopped.
  processes_.clear();
  if (server_ > 0) {
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
  }
  if (!HasFailure()) fs::remove_all(dir_);
  else std::fprintf(stderr, "kept %s for inspection\n", dir_.c_str());
}

Process& SaverTest::StartProgram(const std::vector<std::string>& argv, const std::string& logName,
                                 const std::vector<std::string>& environment) {
  const char* path = std::getenv("PATH");
  // Without PATH set, the search falls back to /usr/bin and /bin after the stubs. The caller's
  // entries are merged over these afterwards, so they win.
  const std::vector<std::string> usual =
      Merged(CurrentEnvironment(), {"DISPLAY=" + display_, "XDG_CONFIG_HOME=" + dir_ + "/config",
                                    "XDG_RUNTIME_DIR=" + dir_ + "/runtime",
                                    "PATH=" + dir_ + "/bin:" + (path ? path : "/usr/bin:/bin")});
  // unique_ptr keeps the returned reference valid while the vector grows.
  processes_.push_back(std::make_unique<Process>(argv, Merged(usual, environment), dir_ + "/" + logName));
  return *processes_.back();
}

Process& SaverTest::StartSaver(const std::vector<std::string>& args) {
  std::vector<std::string> argv{VELMORA_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  // The log is numbered by the count of processes started so far, hosts and openbox included, so
  // each saver gets a log of its own.
  return StartProgram(argv, "velmora-" + std::to_string(processes_.size()) + ".log");
}

std::string SaverTest::Shell(const std::string& command) {
  // timeout bounds the command to 10 seconds; stderr is dropped, so only standard output is
  // returned.
  const std::string full = "DISPLAY=" + display_ + " timeout 10 " + command + " 2>/dev/null";
  std::string output;
  if (FILE* pipe = popen(full.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    pclose(pipe);
  }
  return output;
}

std::string SaverTest::Xdotool(const std::string& arguments) { return Shell("xdotool " + arguments); }

unsigned long SaverTest::WaitForWindow(const std::string& name, double seconds) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  do {
    const std::string found = Xdotool("search --onlyvisible --name '^" + name + "$'");
    // xdotool prints one id per line; stoul takes the first.
    if (!found.empty()) return std::stoul(found);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (Clock::now() < deadline);
  return 0;
}

bool SaverTest::WindowExists(const std::string& name) {
  return !Xdotool("search --onlyvisible --name '^" + name + "$'").empty();
}

Geometry SaverTest::WindowGeometry(unsigned long window) {
  std::istringstream lines(Xdotool("getwindowgeometry --shell " + std::to_string(window)));
  Geometry geometry;
  // Reads the KEY=value lines; lines without '=' are skipped, and keys that are absent leave their
  // field at 0.
  for (std::string line; std::getline(lines, line);) {
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    const int value = std::atoi(line.c_str() + eq + 1);
    if (key == "X") geometry.x = value;
    if (key == "Y") geometry.y = value;
    if (key == "WIDTH") geometry.width = value;
    if (key == "HEIGHT") geometry.height = value;
  }
  return geometry;
}

void SaverTest::MovePointerInto(unsigned long window, int x, int y) {
  Xdotool("mousemove --window " + std::to_string(window) + " " + std::to_string(x) + " " + std::to_string(y));
  Settle(0.2);
}

void SaverTest::ClickIn(unsigned long window, int x, int y) {
  MovePointerInto(window, x, y);
  Xdotool("click 1");
  Settle();
}

void SaverTest::Keys(const std::string& keys) {
  Xdotool("key --delay 50 " + keys);
  Settle();
}

void SaverTest::Type(const std::string& text) {
  Xdotool("type --delay 30 '" + text + "'");
  Settle();
}

Image SaverTest::Shot(unsigned long window) {
  const std::string file = dir_ + "/shot.png";
  // Removing the old shot keeps a failed probe from returning the previous picture; a missing file
  // gives an empty Image.
  fs::remove(file);
  Shell(std::string(X11PROBE_BINARY) + " shot " + (window == 0 ? "root" : std::to_string(window)) + " " + file);
  return fs::exists(file) ? ReadPngFile(file) : Image{};
}

// Only the exact output "hidden\n" counts.
bool SaverTest::CursorHidden() { return Shell(std::string(X11PROBE_BINARY) + " cursor") == "hidden\n"; }

void SaverTest::Settle(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

std::string SaverTest::ReadSettings() const { return ReadFile(SettingsFile()); }

void SaverTest::WriteSettings(const std::string& text) const {
  fs::create_directories(fs::path(SettingsFile()).parent_path());
  std::ofstream(SettingsFile()) << text;
}

std::string SaverTest::Opened() const { return ReadFile(dir_ + "/opened.txt"); }

bool Eventually(const std::function<bool()>& predicate, double seconds) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  // The predicate is tried before the deadline is checked, so it runs at least once even with
  // seconds 0.
  while (!predicate()) {
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

double MeanBrightness(const Image& image, int left, int top, int width, int height) {
  double total = 0;
  int count = 0;
  for (int y = top; y < top + height && y < image.height; ++y) {
    for (int x = left; x < left + width && x < image.width; ++x) {
      for (int c = 0; c < 3; ++c) total += image.pixels[(static_cast<std::size_t>(y) * image.width + x) * image.channels + c];
      count += 3;
    }
  }
  // An empty rectangle, or one wholly outside the image, gives 0 rather than dividing by zero.
  return count == 0 ? 0 : total / count;
}

Geometry InkBox(const Image& image, const Geometry& region, int darkest) {
  // Starting left and top past the region and right at -1 means right stays negative when no pixel
  // is dark. Dark pixels at (12,30) and (20,34) give {12,30,9,5}.
  int left = region.x + region.width, top = region.y + region.height, right = -1, bottom = -1;
  for (int y = std::max(region.y, 0); y < region.y + region.height && y < image.height; ++y) {
    for (int x = std::max(region.x, 0); x < region.x + region.width && x < image.width; ++x) {
      const std::uint8_t* pixel = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * image.channels];
      // The integer mean of R, G and B is compared with darkest: a pixel of 90,90,91 has mean 90
      // and is ink when darkest is 100.
      if ((pixel[0] + pixel[1] + pixel[2]) / 3 >= darkest) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

namespace {

// Steps one pixel at a time by the channel count; i+2 keeps R, G and B inside the buffer.
int CountPixels(const Image& image, bool (*test)(const std::uint8_t*)) {
  int count = 0;
  for (std::size_t i = 0; i + 2 < image.pixels.size(); i += static_cast<std::size_t>(image.channels))
    count += test(&image.pixels[i]) ? 1 : 0;
  return count;
}

}  // namespace

::testing::AssertionResult ShowsFlag(const Image& shot, int minimumGold) {
  const int red = CountPixels(shot, [](const std::uint8_t* p) { return p[0] > p[2] + 20 && p[0] > p[1] + 10; });
  const int gold = CountPixels(shot, [](const std::uint8_t* p) {
    return p[0] > 140 && p[1] > 90 && p[0] >= p[1] && p[2] * 10 < p[1] * 6;
  });
  const int dark = CountPixels(shot, [](const std::uint8_t* p) { return p[0] + p[1] + p[2] < 30; });
  const int pixels = shot.width * shot.height;
  // For a 400x300 shot (120000 pixels), more than 2400 must be red and fewer than 60000 dark.
  if (red <= pixels / 50) return ::testing::AssertionFailure() << "no red stripes (" << red << " red pixels)";
  if (gold < minimumGold) return ::testing::AssertionFailure() << "no gold stars (" << gold << " gold pixels)";
  if (dark >= pixels / 2) return ::testing::AssertionFailure() << "the sky is missing (" << dark << " dark pixels)";
  return ::testing::AssertionSuccess();
}

}  // namespace e2e
