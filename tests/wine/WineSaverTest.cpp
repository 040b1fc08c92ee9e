/*
 * Runs the Windows build's programs through wine on each test's private X server. Linux paths are
 * mapped to drive Z:, and every saver run logs its frames to the one frame log of the test.
 * Registry values are read back by parsing `reg query` output. SetUp brings up a kept wineserver
 * before any program starts, and TearDown kills it and waits for it before the base teardown.
 */
#include "WineSaverTest.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace wine_e2e {

std::string WindowsBuild() {
  const char* build = std::getenv("VELMORA_WINDOWS_BUILD");
  return build != nullptr ? build : "";
}

std::string WindowsPath(const std::string& linuxPath) {
  // Example: /tmp/t/a.png becomes Z:\tmp\t\a.png.
  std::string path = "Z:" + linuxPath;
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

std::string DriveC() { return std::string(std::getenv("WINEPREFIX")) + "/drive_c"; }

void WineSaverTest::SetUp() {
  SaverTest::SetUp();
  if (HasFatalFailure()) return;
  // The server is kept (-p) between the programs of a test, and it and the services it starts
  // come up on this test's display; detached, so that they hold no output pipe of ours.
  Shell("sh -c '(wineserver -p; wine cmd /c exit) </dev/null >/dev/null 2>&1'");
}

void WineSaverTest::TearDown() {
  // -k ends every process of the prefix, and -w blocks until the server is gone, so the next test
  // starts with no server left over.
  Shell("wineserver -k");
  Shell("wineserver -w");
  SaverTest::TearDown();
}

e2e::Process& WineSaverTest::StartWine(const std::vector<std::string>& argv, const std::string& logName) {
  std::vector<std::string> wine{"wine"};
  wine.insert(wine.end(), argv.begin(), argv.end());
  return StartProgram(wine, logName);
}

e2e::Process& WineSaverTest::StartScr(const std::vector<std::string>& args, const std::string& scr) {
  std::vector<std::string> argv{"wine", scr.empty() ? WindowsBuild() + "/velmora.scr" : scr};
  argv.insert(argv.end(), args.begin(), args.end());
  // The counter gives each run its own log (velmora-1.log, velmora-2.log, …), while all runs share
  // the same frame log.
  return StartProgram(argv, "velmora-" + std::to_string(++started_) + ".log",
                      {"VELMORA_FRAME_LOG=" + WindowsPath(FrameLog())});
}

unsigned long WineSaverTest::StartFullScreen(e2e::Process*& saver, const std::string& scr) {
  saver = &StartScr({"/s"}, scr);
  const unsigned long window = WaitForWindow(kMainCaption, 20);
  // Waits for more than three logged frames, not only the window, so the run is drawing before the
  // pointer is moved; on either timeout the pointer is left alone.
  if (window == 0 || !e2e::Eventually([this] { return LastFrame().frame > 3; }, 20)) return 0;
  MovePointerInto(window, 300, 300);
  return window;
}

FrameLine WineSaverTest::LastFrame() const {
  const std::vector<FrameLine> lines = ReadFrameLog(FrameLog());
  return lines.empty() ? FrameLine{} : lines.back();
}

std::string WineSaverTest::Reg(const std::string& arguments) { return Shell("wine reg " + arguments); }

std::optional<std::string> WineSaverTest::RegValue(const std::string& key, const std::string& value) {
  // A line "    NAME    TYPE    DATA" (Windows line ends); the data may hold spaces.
  std::istringstream lines(Reg("query '" + key + "' /v '" + value + "'"));
  for (std::string line; std::getline(lines, line);) {
    // `reg` ends its lines with \r\n, and getline keeps the \r, which would otherwise end the
    // data.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string prefix = "    " + value + "    ";
    if (line.rfind(prefix, 0) != 0) continue;
    // Example: "    Text    REG_SZ    a b" starts with the prefix "    Text    ". The next four
    // spaces follow REG_SZ, so the data is "a b" with its inner space kept. With no data after the
    // type, the data is empty.
    const std::size_t data = line.find("    ", prefix.size());
    return data == std::string::npos ? "" : line.substr(data + 4);
  }
  return std::nullopt;
}

}  // namespace wine_e2e
