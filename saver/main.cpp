// Program entry: reads the command line once into the run's configuration, then either writes a
// snapshot or creates the main window with it and runs the application's event loop.
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/Console.h"
#include "platform/app/ForeignWindow.h"
#include "mesh/MeshErrors.h"
#include "platform/app/TerminationSignals.h"
#include "platform/memory/FrameHeap.h"
#include "saver/HostedRun.h"
#include "saver/RunOptions.h"
#include "scene/MainForm.h"
#include "scene/Snapshot.h"

namespace {

// The hosted-run words exist only where hosts start savers with them.
constexpr const char* kHostedUsage =
    "  --root, -root       draw the scene into the window in $XSCREENSAVER_WINDOW, or else the\n"
    "                      root window (as a screen-saver host starts it)\n"
    "  --window-id WINDOW, -window-id WINDOW\n"
    "                      draw the scene into the window WINDOW (wins over --root)\n";

// The string opens with the rest of the --snapshot entry, so the snapshot line closes the run-mode
// list whether or not the hosted entries come before it.
constexpr const char* kOptionsUsage =
    "  --snapshot FILE.png render one full-screen frame offscreen into FILE.png: --size (default\n"
    "                      1280x720), --time SECONDS after the start (default 0; at most\n"
    "                      a day), --clock TEXT in place of the time of day (\"\": no clock),\n"
    "                      --monitors WxH+X+Y[,...] the desktop of these monitors as the\n"
    "                      full-screen run draws it, in place of --size\n"
    "Options:\n"
    "  --text TEXT         show TEXT instead of the stored text (not stored)\n"
    "  --text-size N       the text's height, 0.1 to 1 (default 0.2, about 20 pixels on a\n"
    "                      1080-line screen; 0.5 is well readable)\n"
    "  --max-fps N         at most N frames a second, 1 to 1000 (default: 30 when drawing into\n"
    "                      a host's window, else as many as the machine draws)\n"
    "  --fps               show the frames per second and the frame time\n"
    "  --help              show this text\n"
    "  --version           show the version\n";

// Assembles the help text at run time, because the hosted form of the command and its option
// entries appear only where kHostedRunsOffered is true.
std::string Usage() {
  std::string usage = "usage: velmora [/s | /c | /p WINDOW | /a WINDOW] [OPTIONS]\n";
  // The hosted usage line goes between the plain line and the snapshot line.
  if (kHostedRunsOffered) usage += "       velmora --root | --window-id WINDOW [OPTIONS]\n";
  usage +=
      "       velmora --snapshot FILE.png [--size WIDTHxHEIGHT | --monitors WxH+X+Y[,...]]\n"
      "                      [--time SECONDS] [--clock TEXT] [--text TEXT] [--text-size N]\n"
      "Run modes:\n"
      "  /s                  run full screen\n"
      "  /c                  show the settings (also with no arguments)\n"
      "  /p WINDOW           show the preview inside the window WINDOW (" +
      std::string(kForeignWindowIdName) +
      ", decimal or 0x hex)\n"
      "  /a WINDOW           change the system's saver password, where it has one\n";
  if (kHostedRunsOffered) usage += kHostedUsage;
  return usage + kOptionsUsage;
}

// main calls this before it initializes the window system, so a snapshot is written without a
// display. Any std::exception is printed with its place and gives exit code 1.
int RunSnapshot(const TRunOptions& options) {
  try {
    WriteSnapshot(options);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "velmora: %s\n", MessageWithPlace(error).c_str());
    return 1;
  }
  return 0;
}

// A run inside a host's window has nobody to close a message box, and the host ends it with a
// signal.
int RunSaver(const TRunOptions& options) {
  KeepHeapAcrossFrames();
  TApplication& application = Application();
  application.SetErrorMessageBoxes(!options.Hosted());
  // Only a hosted run installs the signal handler. It lives until RunSaver returns, so a signal
  // that arrives during Run or DestroyForms still ends the loop through Terminate.
  std::optional<TTerminationSignals> signals;
  if (options.Hosted()) signals.emplace([&application] { application.Terminate(); });
  application.Guarded([&] { application.CreateForm<TForm1>(options); });
  application.Run();
  // The forms are destroyed before the exit code is read, so the code covers anything that happens
  // during teardown.
  application.DestroyForms();
  return application.ExitCode();
}

}  // namespace

// The exit codes are 2 for a command line that cannot be parsed, 1 for a failed snapshot or an
// unusable display or host window, 0 for help and version, and otherwise the application's own
// code.
int main(int argc, char** argv) {
  // This is called before anything is printed, so help, version and error text reach the console
  // that started the program.
  ReachParentConsole();
  TRunOptions options;
  try {
    // argv[0] is skipped, so the parser sees only the arguments.
    options = ParseRunOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const ERunOptionsError& error) {
    std::fprintf(stderr, "velmora: %s (see velmora --help)\n", error.what());
    return 2;
  }
  // Help is checked before version, so when both are given only the usage is printed.
  if (options.help) {
    std::fputs(Usage().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("Velmora %s\n", VELMORA_VERSION);
    return 0;
  }
  // A snapshot returns here, before Initialize, so a missing X server cannot stop it.
  if (options.snapshotFile) return RunSnapshot(options);
  try {
    Application().Initialize();
  } catch (const EWindowSystemUnavailable& error) {
    std::fprintf(stderr,
                 "velmora: %s; set DISPLAY to a running X server, or write a still of the saver with "
                 "velmora --snapshot FILE.png\n",
                 error.what());
    return 1;
  }
  // The host's window can only be resolved once the window system is up, so this check comes after
  // Initialize. If resolution fails, nothing is created.
  if (options.Hosted() && !ResolveHostWindow(options)) return 1;
  return RunSaver(options);
}
