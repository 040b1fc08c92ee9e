// Hosted runs as screen-saver hosts make them: the saver drawing into a window another program
// owns (a preview pane made here, or the real XScreenSaver daemon's window), on a private X server.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <cstdio>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "EndToEnd.h"

namespace {

namespace fs = std::filesystem;
using e2e::Eventually;
using e2e::Process;
using e2e::SaverTest;

// The host windows x11probe makes are this colour until something covers them.
constexpr std::tuple<int, int, int> kHostColour{0x20, 0x30, 0x40};
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// The shot is width x height, none of the host's own colour shows through, and it shows the flag.
::testing::AssertionResult ShowsDrawing(const Image& shot, int width, int height) {
  if (shot.width != width || shot.height != height) {
    return ::testing::AssertionFailure() << "shot is " << shot.width << "x" << shot.height << ", not " << width << "x" << height;
  }
  std::set<std::tuple<int, int, int>> colours;
  int hostPixels = 0;
  for (std::size_t i = 0; i + 2 < shot.pixels.size(); i += shot.channels) {
    const std::tuple<int, int, int> colour{shot.pixels[i], shot.pixels[i + 1], shot.pixels[i + 2]};
    hostPixels += colour == kHostColour;
    colours.insert(colour);
  }
  if (hostPixels > 0) return ::testing::AssertionFailure() << hostPixels << " pixels of the host window show";
  if (colours.size() < 2) return ::testing::AssertionFailure() << "one flat colour";
  return e2e::ShowsFlag(shot, std::max(10, width * height / 4000));
}

class HostedRuns : public SaverTest {
 protected:
  struct Host {
    Process* process;
    unsigned long id;
    unsigned long parent;  // the top-level window it is nested in; 0: it is a top-level window
  };
  // A plain window of another program, as a settings program's preview pane; nested: inside a
  // top-level window of the same program.
  Host MakeHost(int width, int height, bool nested = false) {
    std::vector<std::string> argv{X11PROBE_BINARY, "window", std::to_string(width), std::to_string(height)};
    if (nested) argv.push_back("nested");
    Process& process = StartProgram(argv, "host-" + std::to_string(++hosts_) + ".log");
    Host host{&process, 0, 0};
    Eventually([&] {
      std::istringstream log(process.Log());
      std::string line;
      if (!std::getline(log, line) || log.eof()) return false;
      std::istringstream(line) >> host.id >> host.parent;
      return true;
    });
    return host;
  }
  void DestroyWindow(unsigned long window) { Shell(std::string(X11PROBE_BINARY) + " destroy " + std::to_string(window)); }
  bool DrawsInto(const Host& host, int width, int height, double seconds = 5) {
    return Eventually([&] { return ShowsDrawing(Shot(host.id), width, height); }, seconds);
  }
  // Installs the build with prefix /usr below DESTDIR=<this test's folder>/stage; the stage.
  std::string InstallStaged() {
    std::string stage = Dir() + "/stage";
    Shell("env DESTDIR='" + stage + "' '" VELMORA_CMAKE "' --install '" VELMORA_BUILD_DIR "' --prefix /usr > '" + Dir() +
          "/install.log' 2>&1");
    return stage;
  }
  const std::string hackDir_ = "/usr/libexec/xscreensaver";
  const std::string programDir_ = "/usr/libexec/velmora";

 private:
  int hosts_ = 0;
};

TEST_F(HostedRuns, DrawsIntoAForeignWindowFollowsItsSizeAndEndsWithIt) {
  const Host host = MakeHost(150, 100);
  ASSERT_NE(host.id, 0u);
  auto& saver = StartSaver({"--window-id", std::to_string(host.id)});
  ASSERT_TRUE(DrawsInto(host, 150, 100)) << ShowsDrawing(Shot(host.id), 150, 100) << saver.Log();
  Xdotool("windowsize " + std::to_string(host.id) + " 320 240");
  EXPECT_TRUE(DrawsInto(host, 320, 240)) << ShowsDrawing(Shot(host.id), 320, 240);
  Xdotool("windowsize " + std::to_string(host.id) + " 120 90");
  EXPECT_TRUE(DrawsInto(host, 120, 90)) << ShowsDrawing(Shot(host.id), 120, 90);
  kill(host.process->Pid(), SIGKILL);  // its windows go with it
  EXPECT_EQ(saver.WaitExit(1.0), 0) << saver.Log();
}

TEST_F(HostedRuns, EachTerminationSignalEndsTheRunCleanlyWithinASecond) {
  const Host host = MakeHost(150, 100);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    auto& saver = StartSaver({"--window-id", std::to_string(host.id)});
    ASSERT_TRUE(DrawsInto(host, 150, 100)) << strsignal(signal) << saver.Log();
    kill(saver.Pid(), signal);
    EXPECT_EQ(saver.WaitExit(1.0), 0) << strsignal(signal) << saver.Log();
  }
}

// At least bytes of UTF-8 text that cycles through every printable Windows-1252 letter and sign
// but the backslash (a key file's escape), so that the drawn part asks for as many glyphs as a
// text can.
std::string EveryGlyphText(std::size_t bytes) {
  std::string cycle;
  for (char c = '!'; c <= '~'; ++c) {
    if (c != '\\') cycle += c;
  }
  for (unsigned code = 0xA1; code <= 0xFF; ++code) {
    cycle += static_cast<char>(0xC0 | code >> 6);
    cycle += static_cast<char>(0x80 | (code & 0x3F));
  }
  std::string text;
  while (text.size() < bytes) text += cycle;
  return text;
}

// A stop request is honoured within a second whatever the run is doing: building its scene,
// making its GL context, drawing its first frames, with the stored text at its longest.
TEST_F(HostedRuns, AStopRequestAtAnyMomentOfTheStartEndsTheRunWithinASecond) {
  constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
  constexpr int kRunsPerText = 25;
  const std::string longText = EveryGlyphText(1 << 20);
  std::mt19937 random(26);
  std::uniform_int_distribution<int> moment(0, 2000);
  const Host host = MakeHost(160, 120);
  for (const bool storedLongText : {false, true}) {
    if (storedLongText) WriteSettings("[Software\\Drennick]\nText=" + longText + "\n");
    double slowest = 0;
    for (int run = 0; run < kRunsPerText; ++run) {
      auto& saver = StartSaver({"--window-id", std::to_string(host.id)});
      const int delayMs = moment(random);
      const int signal = kSignals[run % 3];
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      const auto sent = std::chrono::steady_clock::now();
      kill(saver.Pid(), signal);
      const std::optional<int> status = saver.WaitExit(10);
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
      slowest = std::max(slowest, seconds);
      // A signal that comes before the program has set up its own handling ends it the system's way.
      EXPECT_TRUE(status == 0 || status == 128 + signal)
          << strsignal(signal) << " after " << delayMs << " ms: status " << status.value_or(-1) << "\n" << saver.Log();
      EXPECT_LE(seconds, 1.0) << strsignal(signal) << " after " << delayMs << " ms took " << seconds << " s"
                              << (storedLongText ? " with a 1 MB stored text of every glyph" : "");
    }
    std::printf("%d stop requests %s: the slowest ended its run in %.2f s\n", kRunsPerText,
                storedLongText ? "with a 1 MB stored text of every glyph" : "with no stored text", slowest);
  }
}

TEST_F(HostedRuns, AStoppedRunGoesOnAfterContinuingAndCatchesUpWithTheWindowsSize) {
  const Host host = MakeHost(150, 100);
  auto& saver = StartSaver({"-window-id", std::to_string(host.id)});
  ASSERT_TRUE(DrawsInto(host, 150, 100)) << saver.Log();
  kill(saver.Pid(), SIGSTOP);
  Xdotool("windowsize " + std::to_string(host.id) + " 200 160");
  Settle(1.0);
  kill(saver.Pid(), SIGCONT);
  EXPECT_TRUE(DrawsInto(host, 200, 160)) << ShowsDrawing(Shot(host.id), 200, 160);
  EXPECT_TRUE(saver.Running()) << saver.Log();
}

TEST_F(HostedRuns, TheHostKeepsTheKeyboardAndTheMouse) {
  const Host host = MakeHost(150, 100);
  auto& saver = StartSaver({"--window-id", std::to_string(host.id)});
  ASSERT_TRUE(Eventually([&] { return !Xdotool("search --name '^3D Velmora$'").empty(); })) << saver.Log();
  Settle();
  ClickIn(host.id, 75, 50);
  for (const char* key : {"a", "Escape", "space"}) Keys(key);
  Xdotool("click 4");
  Settle();
  EXPECT_TRUE(saver.Running()) << "keys or the mouse ended a hosted run";
  EXPECT_TRUE(Eventually([&] { return host.process->Log().find("button") != std::string::npos; }))
      << "the host never saw the click: " << host.process->Log();
  EXPECT_EQ(saver.Log().find("BadAccess"), std::string::npos) << saver.Log();
  kill(host.process->Pid(), SIGKILL);
  EXPECT_EQ(saver.WaitExit(1.0), 0) << saver.Log();
}

// Pixels of exactly the given colour in the rectangle [left, right) x [top, bottom).
int PixelsOfColour(const Image& shot, std::tuple<int, int, int> colour, int left, int top, int right, int bottom) {
  int count = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      const std::uint8_t* p = &shot.pixels[(static_cast<std::size_t>(y) * shot.width + x) * shot.channels];
      count += std::tuple<int, int, int>{p[0], p[1], p[2]} == colour;
    }
  return count;
}

TEST_F(HostedRuns, TheFrameRateStandsAtTheBottomLeftClearOfTheClock) {
  constexpr std::tuple<int, int, int> kOverlayColour{255, 255, 153};
  const Host host = MakeHost(400, 300);
  auto& saver = StartSaver({"--window-id", std::to_string(host.id), "--fps"});
  ASSERT_TRUE(DrawsInto(host, 400, 300)) << saver.Log();
  Image shot;
  ASSERT_TRUE(Eventually([&] {
    shot = Shot(host.id);
    return PixelsOfColour(shot, kOverlayColour, 0, 270, 250, 300) > 20;
  })) << "no frame rate at the bottom-left";
  // The clock rises from (5, 50) to the top edge within 150 pixels.
  EXPECT_EQ(PixelsOfColour(shot, kOverlayColour, 0, 0, 250, 120), 0) << "the frame rate is drawn over the clock";
}

TEST_F(HostedRuns, TwoRunsAtOnceDoNotDisturbEachOther) {
  const Host left = MakeHost(150, 100);
  const Host right = MakeHost(160, 120);
  Xdotool("windowmove " + std::to_string(right.id) + " 400 300");  // side by side, as on two monitors
  auto& first = StartSaver({"--window-id", std::to_string(left.id)});
  auto& second = StartSaver({"--window-id", std::to_string(right.id)});
  EXPECT_TRUE(DrawsInto(left, 150, 100)) << first.Log();
  EXPECT_TRUE(DrawsInto(right, 160, 120)) << second.Log();
  kill(left.process->Pid(), SIGKILL);
  EXPECT_EQ(first.WaitExit(1.0), 0) << first.Log();
  Settle();
  EXPECT_TRUE(second.Running()) << second.Log();
  Xdotool("windowsize " + std::to_string(right.id) + " 200 150");
  EXPECT_TRUE(DrawsInto(right, 200, 150)) << "the run left alone stopped following its window";
  kill(second.Pid(), SIGTERM);
  EXPECT_EQ(second.WaitExit(1.0), 0) << second.Log();
}

TEST_F(HostedRuns, ErrorsGoToTheLogWithoutAMessageBoxAndTheRunStillEnds) {
  WriteSettings("[Software\\Drennick]\nText=dword:00000001\n");  // a text of the wrong type
  const Host host = MakeHost(150, 100);
  auto& saver = StartSaver({"--window-id", std::to_string(host.id)});
  EXPECT_TRUE(DrawsInto(host, 150, 100)) << saver.Log();
  EXPECT_EQ(WaitForWindow("Velmora", 1), 0u) << "a message box nobody can close";
  EXPECT_TRUE(Eventually([&] { return saver.Log().find("Invalid data type for 'Text'") != std::string::npos; }))
      << saver.Log();
  kill(saver.Pid(), SIGTERM);
  EXPECT_EQ(saver.WaitExit(1.0), 0) << saver.Log();
}

TEST_F(HostedRuns, TheRootModeDrawsIntoTheWindowTheHostNames) {
  const Host host = MakeHost(150, 100);
  for (const std::string word : {"--root", "-root"}) {
    auto& saver = StartProgram({VELMORA_BINARY, word}, "root.log",
                               {"XSCREENSAVER_WINDOW=0x" + [&] {
                                 char hex[32];
                                 std::snprintf(hex, sizeof hex, "%lx", host.id);
                                 return std::string(hex);
                               }()});
    EXPECT_TRUE(DrawsInto(host, 150, 100)) << word << saver.Log();
    kill(saver.Pid(), SIGTERM);
    EXPECT_EQ(saver.WaitExit(1.0), 0) << word << saver.Log();
  }
}

TEST_F(HostedRuns, AHostWindowThatIsNotAWindowIdIsAnError) {
  for (const char* value : {"junk", "", "0", "0x"}) {
    auto& saver = StartProgram({VELMORA_BINARY, "--root"}, "bad.log", {std::string("XSCREENSAVER_WINDOW=") + value});
    EXPECT_EQ(saver.WaitExit(10), 1) << value;
    EXPECT_NE(saver.Log().find("XSCREENSAVER_WINDOW wants an X window id"), std::string::npos) << saver.Log();
  }
  auto& gone = StartSaver({"--window-id", "0x3ffffe"});
  EXPECT_EQ(gone.WaitExit(10), 1);
  EXPECT_NE(gone.Log().find("no window 0x3ffffe to draw into"), std::string::npos) << gone.Log();
}

// How a host's window goes: the host destroys it, or the window it sits in, or the host's
// connection to the X server closes (a host killed or crashed), which takes all its windows.
enum class HostEnd { WindowDestroyed, ParentDestroyed, ConnectionClosed };

const char* Name(HostEnd end) {
  switch (end) {
    case HostEnd::WindowDestroyed: return "host window destroyed";
    case HostEnd::ParentDestroyed: return "its parent destroyed";
    case HostEnd::ConnectionClosed: return "host's connection closed";
  }
  return "";
}

class HostGoingRuns : public HostedRuns {
 protected:
  static constexpr double kExitSeconds = VELMORA_HOST_GONE_EXIT_SECONDS;
  struct Trial {
    Host host;
    Process* saver;
    std::string what;
  };
  Trial Start(const std::string& mode, HostEnd end, int delayMs) {
    const Host host = MakeHost(160, 120, end == HostEnd::ParentDestroyed);
    Process& saver = StartSaver({mode, std::to_string(host.id)});
    return {host, &saver, mode + ", " + Name(end) + " after " + std::to_string(delayMs) + " ms: "};
  }
  void End(const Trial& trial, HostEnd end) {
    switch (end) {
      case HostEnd::WindowDestroyed: DestroyWindow(trial.host.id); break;
      case HostEnd::ParentDestroyed: DestroyWindow(trial.host.parent); break;
      case HostEnd::ConnectionClosed: kill(trial.host.process->Pid(), SIGKILL); break;
    }
  }
  // A run ends within a second of its window going, with status 0 (1 when the window was gone
  // before the run found it, saying so) and no X error printed raw. Counts what did not: crashed
  // (ended by a signal, or with a sanitizer's report), or still running five seconds after.
  void Judge(const Trial& trial, int& crashed, int& leftOver) {
    Process& saver = *trial.saver;
    const std::optional<int> status = saver.WaitExit(kExitSeconds);
    if (!status) {
      ADD_FAILURE() << trial.what << "still running " << kExitSeconds << " s after its window went\n" << saver.Log();
      if (!saver.WaitExit(5 - kExitSeconds)) {
        ++leftOver;
        kill(saver.Pid(), SIGKILL);
        saver.WaitExit(5);
      }
    } else if (*status >= 128 || saver.Log().find("Sanitizer") != std::string::npos) {
      ++crashed;
      ADD_FAILURE() << trial.what << "crashed with status " << *status << "\n" << saver.Log();
    } else if (*status != 0) {
      EXPECT_TRUE(*status == 1 && saver.Log().find("velmora: no window ") != std::string::npos)
          << trial.what << "ended with status " << *status << "\n" << saver.Log();
    }
    for (const char* raw : {"XRequest", "BadWindow", "BadDrawable", "GLXBad"}) {
      EXPECT_EQ(saver.Log().find(raw), std::string::npos) << trial.what << "printed " << raw << "\n" << saver.Log();
    }
    kill(trial.host.process->Pid(), SIGKILL);
    trial.host.process->WaitExit(5);
  }
  // Each round starts a run for every way of ending at once, each in a host window of its own, and
  // ends all their hosts delayMs later.
  void Sweep(const std::vector<int>& delaysMs, int& runs, int& crashed, int& leftOver) {
    constexpr HostEnd kEnds[] = {HostEnd::WindowDestroyed, HostEnd::ParentDestroyed, HostEnd::ConnectionClosed};
    for (std::size_t round = 0; round < delaysMs.size(); ++round) {
      const int delayMs = delaysMs[round];
      std::vector<std::pair<Trial, HostEnd>> trials;
      for (const HostEnd end : kEnds) trials.emplace_back(Start("--window-id", end, delayMs), end);
      // A preview draws into a foreign window the same way.
      if (round % 2 == 0) {
        const HostEnd end = kEnds[(round / 2) % 3];
        trials.emplace_back(Start("/p", end, delayMs), end);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      for (const auto& [trial, end] : trials) End(trial, end);
      for (const auto& [trial, end] : trials) Judge(trial, crashed, leftOver);
      runs += static_cast<int>(trials.size());
    }
  }
};

// Hosts start and stop savers fast: the window a hosted or preview run draws into may be gone
// before, during or after the run puts its own window inside it, while it builds its scene, or
// between two frames. Every moment of the start-up, every way of going.
TEST_F(HostGoingRuns, ARunWhoseHostWindowGoesAtAnyMomentEndsWithinASecondWithoutAWindowOfItsOwn) {
  Process& watcher = StartProgram({X11PROBE_BINARY, "watch-maps"}, "maps.log");
  ASSERT_TRUE(Eventually([&] { return watcher.Log().find("ready\n") != std::string::npos; })) << watcher.Log();
  std::vector<int> delaysMs;
  for (int delay = 0; delay <= 1500; delay += 15) delaysMs.push_back(delay);
  int runs = 0, crashed = 0, leftOver = 0;
  Sweep(delaysMs, runs, crashed, leftOver);
  std::printf("host-going sweep: %d runs, %d crashed, %d left over\n", runs, crashed, leftOver);
  EXPECT_EQ(crashed, 0);
  EXPECT_EQ(leftOver, 0);
  // A window of ours on the root would be override-redirect (the saver asks no window manager to
  // look after it); without a window manager only the hosts (or their parents) map there at all.
  std::istringstream lines(watcher.Log());
  int maps = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("map ", 0) != 0) continue;
    ++maps;
    EXPECT_EQ(line.find("override"), std::string::npos) << "a window of a saver was mapped on the root: " << line;
  }
  if (!UnderWindowManager()) {
    EXPECT_EQ(maps, runs);
  }
}

// The sanitizer pass runs these moments with its own build of the program, where a memory error
// on the way out ends the run with a report: before the first frame, while the scene is built,
// around the first frame, and while frames go on.
TEST_F(HostGoingRuns, AtAHandfulOfMomentsNoRunTouchesMemoryItDoesNotOwn) {
  int runs = 0, crashed = 0, leftOver = 0;
  Sweep({0, 150, 400, 700, 1000, 1300}, runs, crashed, leftOver);
  EXPECT_EQ(crashed, 0);
  EXPECT_EQ(leftOver, 0);
}

// --- the real XScreenSaver daemon

class UnderXScreenSaver : public HostedRuns {
 protected:
  void SetUp() override {
    HostedRuns::SetUp();
    if (Shell("which xscreensaver").empty()) GTEST_SKIP() << "xscreensaver is not installed (tools/install-deps.sh)";
    // Installed into this test's folder, where the user below can reach it wherever the build is.
    program_ = InstallStaged() + hackDir_ + "/velmora";
    home_ = Dir() + "/home";
    fs::create_directories(home_);
    // XScreenSaver launches no programs for root: run it, and so the saver, as nobody.
    if (geteuid() == 0) {
      Shell("chown -R 65534:65534 '" + Dir() + "'");
      asUser_ = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    }
  }
  void WriteProgramList(const std::string& command) {
    std::ofstream(home_ + "/.xscreensaver") << "timeout:\t0:30:00\ncycle:\t0:00:00\nlock:\tFalse\nsplash:\tFalse\n"
                                               "fade:\tFalse\nunfade:\tFalse\ndpmsEnabled:\tFalse\n"
                                               "grabDesktopImages:\tFalse\nmode:\tone\nselected:\t0\n"
                                               "programs:\t\\\n  \"Velmora\"\t"
                                            << command << "\t\\n\n";
    if (!asUser_.empty()) Shell("chown 65534:65534 '" + home_ + "/.xscreensaver'");
  }
  Process& StartDaemon() {
    return StartProgram(With(asUser_, {"xscreensaver", "-no-splash", "-verbose"}), "xscreensaver.log", {"HOME=" + home_});
  }
  std::string Command(const std::string& word) {
    return Shell("env HOME='" + home_ + "' xscreensaver-command " + word + " 2>&1");
  }
  // The bracket keeps the pattern from matching the shell that runs pgrep.
  bool SaverRunning(const std::string& marker) { return !Shell("pgrep -f -- '[" + marker.substr(0, 1) + "]" + marker.substr(1) + "'").empty(); }

  std::string program_;
  std::string home_;
  std::vector<std::string> asUser_;
};

TEST_F(UnderXScreenSaver, ActivationRunsVelmoraAndDeactivationEndsIt) {
  // A text unique to this test tells its saver process from any other.
  const std::string marker = "e2e-" + fs::path(Dir()).filename().string();
  WriteProgramList(program_ + " --root --text " + marker);
  ASSERT_FALSE(ShowsDrawing(Shot(0), 1280, 1024)) << "the bare screen is one flat colour before";
  auto& daemon = StartDaemon();
  ASSERT_TRUE(Eventually([&] { return Command("-activate").find("blanking") != std::string::npos; }, 10)) << daemon.Log();
  ASSERT_TRUE(Eventually([&] { return SaverRunning(marker); }, 10)) << daemon.Log();
  EXPECT_TRUE(Eventually([&] { return ShowsDrawing(Shot(0), 1280, 1024); }, 10))
      << ShowsDrawing(Shot(0), 1280, 1024) << daemon.Log();
  EXPECT_NE(Command("-deactivate").find("deactivating"), std::string::npos);
  EXPECT_TRUE(Eventually([&] { return !SaverRunning(marker); }, 1.0)) << "a Velmora process is left\n" << daemon.Log();
  EXPECT_TRUE(daemon.Running()) << daemon.Log();
}

// --- installing

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class Installed : public HostedRuns {
 protected:
  void SetUp() override {
    HostedRuns::SetUp();
    stage_ = InstallStaged();
  }
  std::string stage_;
};

TEST_F(Installed, EveryFileLandsUnderTheStagingFolder) {
  const std::string files[] = {
      programDir_ + "/velmora",       programDir_ + "/velmoras.3ds",  programDir_ + "/velmora1.smd",
      programDir_ + "/velmora2.smd",  programDir_ + "/gold-gold.jpg", programDir_ + "/gold-red.jpg",
      programDir_ + "/gold-gray.jpg", programDir_ + "/text-gold.jpg", programDir_ + "/imageconfig.jpg",
      programDir_ + "/banner.jpg",    programDir_ + "/icon32.png",    programDir_ + "/icon16.png",
      "/usr/share/xscreensaver/config/velmora.xml", "/usr/share/applications/screensavers/velmora.desktop",
      "/usr/share/man/man6/velmora.6",
  };
  for (const std::string& file : files) EXPECT_TRUE(fs::is_regular_file(stage_ + file)) << file << ReadText(Dir() + "/install.log");
  EXPECT_TRUE((fs::status(stage_ + programDir_ + "/velmora").permissions() & fs::perms::others_exec) != fs::perms::none);
  // The hosts' shared folder gets a relative link to the program and nothing else of ours.
  std::vector<std::string> shared;
  for (const auto& entry : fs::directory_iterator(stage_ + hackDir_)) shared.push_back(entry.path().filename());
  EXPECT_EQ(shared, std::vector<std::string>{"velmora"});
  EXPECT_TRUE(fs::is_symlink(stage_ + hackDir_ + "/velmora"));
  EXPECT_EQ(fs::read_symlink(stage_ + hackDir_ + "/velmora"), "../velmora/velmora");
  std::vector<std::string> top;
  for (const auto& entry : fs::directory_iterator(stage_)) top.push_back(entry.path().filename());
  EXPECT_EQ(top, std::vector<std::string>{"usr"}) << "only the prefix, below the staging folder";
  const std::string desktop = ReadText(stage_ + "/usr/share/applications/screensavers/velmora.desktop");
  EXPECT_NE(desktop.find("\nCategories=Screensaver;\n"), std::string::npos) << desktop;
  EXPECT_NE(desktop.find("\nExec=" + hackDir_ + "/velmora --root\n"), std::string::npos) << desktop;
  const std::string xml = ReadText(stage_ + "/usr/share/xscreensaver/config/velmora.xml");
  for (const char* arg : {"arg=\"--root\"", "arg=\"--text %\"", "arg=\"--max-fps %\"", "arg=\"--text-size %\"", "arg-set=\"--fps\""}) {
    EXPECT_NE(xml.find(arg), std::string::npos) << arg;
  }
}

// Started as hosts start it, through the link in their folder, it still reads its own folder.
TEST_F(Installed, TheProgramStartedThroughTheHostsLinkFindsItsFiles) {
  const Host host = MakeHost(150, 100);
  auto& preview = StartProgram({stage_ + hackDir_ + "/velmora", "/p", std::to_string(host.id)}, "installed-preview.log");
  EXPECT_TRUE(Eventually([&] { return e2e::MeanBrightness(Shot(host.id), 8, 8, 136, 90) > 60; }))
      << "no still picture: " << preview.Log();
  kill(preview.Pid(), SIGTERM);
  preview.WaitExit(5);
  auto& hosted = StartProgram({stage_ + hackDir_ + "/velmora", "--window-id", std::to_string(host.id)},
                              "installed-hosted.log");
  EXPECT_TRUE(DrawsInto(host, 150, 100)) << hosted.Log();
  kill(hosted.Pid(), SIGTERM);
  EXPECT_EQ(hosted.WaitExit(1.0), 0);
  EXPECT_EQ(hosted.Log(), "") << "the installed program complained";
}

TEST(ManualPage, ListsEveryRunModeAndOptionOfTheHelp) {
  std::string help;
  if (FILE* pipe = popen(VELMORA_BINARY " --help", "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) help += buffer;
    pclose(pipe);
  }
  std::string page = ReadText(VELMORA_MAN_PAGE);
  for (std::size_t at = 0; (at = page.find("\\-", at)) != std::string::npos;) page.replace(at, 2, "-");
  std::istringstream words(help);
  int checked = 0;
  for (std::string word; words >> word;) {
    while (!word.empty() && (word.back() == ',' || word.back() == ')')) word.pop_back();
    if (word.size() < 2 || (word[0] != '-' && word[0] != '/') || word == "-s") continue;
    EXPECT_NE(page.find(word), std::string::npos) << word << " is not in the manual page";
    ++checked;
  }
  EXPECT_GT(checked, 10) << help;
}

}  // namespace
