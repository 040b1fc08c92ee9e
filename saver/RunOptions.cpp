#include "saver/RunOptions.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

const std::string& ValueOf(const std::vector<std::string>& args, std::size_t& i) {
  if (i + 1 >= args.size()) throw ERunOptionsError(args[i] + " wants a value");
  return args[++i];
}

int ParseFrameRate(const std::string& text) {
  const bool digitsOnly = !text.empty() && text.size() <= 4 &&
                          std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  const int value = digitsOnly ? std::atoi(text.c_str()) : 0;
  if (value < 1 || value > 1000) throw ERunOptionsError("--max-fps wants a whole number from 1 to 1000, got \"" + text + "\"");
  return value;
}

unsigned long ParseWindowId(const std::string& word, const std::string& text) {
  const unsigned long id = ParseWindowHandle(text);
  if (id == 0) throw ERunOptionsError(word + " wants an X window id (decimal or 0x hex), got \"" + text + "\"");
  return id;
}

void ParseSnapshotSize(const std::string& text, TRunOptions& options) {
  char extra = 0;
  int width = 0, height = 0;
  if (std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &extra) != 2 || width < 1 || height < 1 ||
      width > 8192 || height > 8192)
    throw ERunOptionsError("--size wants WIDTHxHEIGHT (1 to 8192 each), got \"" + text + "\"");
  options.snapshotWidth = width;
  options.snapshotHeight = height;
}

// A snapshot steps its frame driver 60 times a second up to the time: a day is a few seconds'
// work, a larger number would be hours of it.
double ParseSeconds(const std::string& text) {
  char extra = 0;
  double seconds = 0;
  if (std::sscanf(text.c_str(), "%lf%c", &seconds, &extra) != 1 || !std::isfinite(seconds) ||
      std::abs(seconds) > kMaxSnapshotSeconds)
    throw ERunOptionsError("--time wants a number of seconds from -86400 to 86400, got \"" + text + "\"");
  return seconds;
}

}  // namespace

TRunOptions ParseRunOptions(const std::vector<std::string>& args) {
  TRunOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (word == "--root" || word == "-root") {
      options.root = true;
    } else if (word == "--window-id" || word == "-window-id") {
      options.windowId = ParseWindowId(word, ValueOf(args, i));
    } else if (word == "--text") {
      options.text = ValueOf(args, i);
    } else if (word == "--max-fps") {
      options.maxFps = ParseFrameRate(ValueOf(args, i));
    } else if (word == "--fps") {
      options.showFps = true;
    } else if (word == "--snapshot") {
      options.snapshotFile = ValueOf(args, i);
    } else if (word == "--size") {
      ParseSnapshotSize(ValueOf(args, i), options);
    } else if (word == "--time") {
      options.snapshotTime = ParseSeconds(ValueOf(args, i));
    } else if (word == "--help") {
      options.help = true;
    } else if (word == "--version") {
      options.version = true;
    } else {
      options.rest.push_back(word);
    }
  }
  return options;
}

unsigned long HostWindowId(const TRunOptions& options, const char* xscreensaverWindow) {
  if (options.windowId) return *options.windowId;
  if (xscreensaverWindow == nullptr) return 0;
  return ParseWindowId("XSCREENSAVER_WINDOW", xscreensaverWindow);
}
