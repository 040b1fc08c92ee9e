#pragma once
// The run's configuration, read once from the command line by the program entry and handed to
// whatever needs it: the whole words Linux screen-saver hosts and users pass (the hosted mode, the
// run's text, frame pacing, the frame-rate overlay and the offscreen snapshot), then the screen
// saver's own command line and the run mode it selects.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/app/Control.h"
#include "saver/RunMode.h"

// The largest --time, in seconds either way: one day.
inline constexpr double kMaxSnapshotSeconds = 86400;
// The range of --text-size, in the scene's units (the design's text is 0.2 high).
inline constexpr double kMinTextSize = 0.1;
inline constexpr double kMaxTextSize = 1;

struct TRunOptions {
  // --root / -root: draw into the host's window (XSCREENSAVER_WINDOW, or else the root window).
  bool root = false;
  // --window-id ID / -window-id ID: draw into this X window; wins over --root. The entry puts the
  // window a --root run draws into here too (ResolveHostWindow).
  std::optional<unsigned long> windowId;
  // --text TEXT: the text this run shows instead of the stored one (never stored).
  std::optional<std::string> text;
  // --text-size N: the height of the user's text; unset: the scene's own height.
  std::optional<double> textSize;
  // --max-fps N: at most N frames a second (1 to 1000); unset: 30 when hosted, else unlimited.
  std::optional<int> maxFps;
  // --fps: draws the frames per second and the frame time over the picture.
  bool showFps = false;
  // --snapshot FILE.png: render one full-screen frame offscreen into FILE.png and end.
  std::optional<std::string> snapshotFile;
  // --size WIDTHxHEIGHT (1 to 8192 each) and --time SECONDS (at most a day either way) of the
  // snapshot.
  int snapshotWidth = 1280;
  int snapshotHeight = 720;
  double snapshotTime = 0;
  // --monitors WxH+X+Y[,...]: the snapshot shows the desktop of these monitors (desktop pixels)
  // as the full-screen run would, over the smallest rectangle that holds them, in place of --size.
  std::vector<TBounds> snapshotMonitors;
  // --clock TEXT: the snapshot's clock shows TEXT instead of the time of day; empty: no clock.
  std::optional<std::string> snapshotClock;
  bool help = false;
  bool version = false;
  // Everything else, in order, for the dispatch table.
  std::vector<std::string> rest;

  bool Hosted() const { return root || windowId.has_value(); }
  // The dispatch table over rest, unless the run is hosted.
  TRunMode Mode() const { return Hosted() ? TRunMode::Hosted : ChooseRunMode(rest); }
  // The full-screen scene is built for the letter S alone, whatever the table chose, and for a
  // hosted run.
  bool BuildsScene() const { return Hosted() || ModeLetter(rest) == 'S'; }
  // The frame cap in frames per second; 0: as often as the event loop allows.
  int FrameRateCap() const { return maxFps ? *maxFps : Hosted() ? 30 : 0; }
};

// A word that wants a value and has none, or a value out of range.
class ERunOptionsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads args (without the program name). Throws ERunOptionsError with a message for the user.
TRunOptions ParseRunOptions(const std::vector<std::string>& args);

// The X window a hosted run draws into: the --window-id window, else the window named by
// xscreensaverWindow (the XSCREENSAVER_WINDOW value, hex with 0x or decimal; null when unset),
// else 0 for the root window. A set value that is not a window id throws ERunOptionsError.
unsigned long HostWindowId(const TRunOptions& options, const char* xscreensaverWindow);
