/*
 * Turns the argument list into a TRunOptions by matching each word against a fixed table of option
 * words: a match runs its setter, with the following word as its value when it wants one, and an
 * unmatched word goes to rest in order. The setters read their values with small strict parsers
 * and throw ERunOptionsError quoting the text the user gave. After the walk, a snapshot with
 * leftover words is refused. HostWindowId picks a hosted run's window from the parsed options and
 * the environment value.
 */
#include "saver/RunOptions.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>

#include "platform/app/ForeignWindow.h"
#include "saver/RunMode.h"

namespace {

// Digits only, at most four of them, within [low, high]: sscanf's %d would take "+5" and " 5"
// and wrap 4294967297 round to 1.
std::optional<int> SmallWholeNumber(const std::string& text, int low, int high) {
  // At most four digits keep the value at 9999 or below, so stoi cannot throw; "0100" is accepted
  // as 100, "08192" is not.
  const bool digitsOnly = !text.empty() && text.size() <= 4 &&
                          std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  if (!digitsOnly) return std::nullopt;
  const int value = std::stoi(text);
  if (value < low || value > high) return std::nullopt;
  return value;
}

int ParseFrameRate(const std::string& text) {
  const std::optional<int> value = SmallWholeNumber(text, 1, 1000);
  if (!value) throw ERunOptionsError("--max-fps wants a whole number from 1 to 1000, got \"" + text + "\"");
  return *value;
}

unsigned long ParseWindowId(const std::string& word, const std::string& text) {
  const unsigned long id = ParseWindowHandle(text);
  // ParseWindowHandle's 0 means unreadable, so "0" itself is refused as a window id.
  if (id == 0) throw ERunOptionsError(WindowHandleError(word, text));
  return id;
}

void ParseSnapshotSize(const std::string& text, TRunOptions& options) {
  // With no 'x' (an upper-case 'X' included), the width is the whole text and there is no height,
  // so "640" fails; "64x64" gives 64 by 64.
  const std::size_t by = text.find('x');
  const std::optional<int> width = SmallWholeNumber(text.substr(0, by), 1, 8192);
  const std::optional<int> height = by == std::string::npos ? std::nullopt : SmallWholeNumber(text.substr(by + 1), 1, 8192);
  if (!width || !height) throw ERunOptionsError("--size wants WIDTHxHEIGHT (1 to 8192 each), got \"" + text + "\"");
  options.snapshotWidth = *width;
  options.snapshotHeight = *height;
}

// An offset: '+' or '-', then at most five digits.
std::optional<int> Offset(const std::string& text) {
  // A lone sign is too short; five digits bound the value to 99999, within stoi's range.
  if (text.size() < 2 || (text[0] != '+' && text[0] != '-')) return std::nullopt;
  const std::string digits = text.substr(1);
  const bool digitsOnly = digits.size() <= 5 && std::all_of(digits.begin(), digits.end(), [](char c) {
                            return std::isdigit(static_cast<unsigned char>(c));
                          });
  if (!digitsOnly) return std::nullopt;
  const int value = std::stoi(digits);
  return text[0] == '-' ? -value : value;
}

// WIDTHxHEIGHT then the two offsets, as xrandr lists monitors.
std::optional<TBounds> ParseMonitor(const std::string& text) {
  const std::size_t by = text.find('x');
  const std::size_t offsets = text.find_first_of("+-");
  // The first sign must come after the 'x': "1920x1080+0+0" gives by 4, offsets 9 and second 11,
  // read as width "1920", height "1080", left "+0" and top "+0".
  if (by == std::string::npos || offsets == std::string::npos || offsets < by) return std::nullopt;
  const std::size_t second = text.find_first_of("+-", offsets + 1);
  if (second == std::string::npos) return std::nullopt;
  const std::optional<int> width = SmallWholeNumber(text.substr(0, by), 1, 8192);
  const std::optional<int> height = SmallWholeNumber(text.substr(by + 1, offsets - by - 1), 1, 8192);
  const std::optional<int> left = Offset(text.substr(offsets, second - offsets));
  // The top runs to the end of the text, so anything after its digits fails Offset.
  const std::optional<int> top = Offset(text.substr(second));
  if (!width || !height || !left || !top) return std::nullopt;
  return TBounds{*left, *top, *width, *height};
}

// The snapshot is one picture of the whole desktop: it has to fit the largest --size.
bool FitsOnePicture(const std::vector<TBounds>& monitors) {
  // The bounds start at the extremes and are kept in long, so the first monitor sets them all; the
  // list always holds at least one monitor, since ParseMonitorList reads one before it can return
  // a list.
  long left = LONG_MAX, top = LONG_MAX, right = LONG_MIN, bottom = LONG_MIN;
  for (const TBounds& monitor : monitors) {
    left = std::min<long>(left, monitor.left);
    top = std::min<long>(top, monitor.top);
    right = std::max<long>(right, monitor.left + monitor.width);
    bottom = std::max<long>(bottom, monitor.top + monitor.height);
  }
  // Example: 1920x1080+0+0 and 1920x1080+1920+0 span 3840 by 1080 and fit; a monitor at +8000 that
  // is 1920 wide spans 9920 and does not.
  return right - left <= 8192 && bottom - top <= 8192;
}

std::optional<std::vector<TBounds>> ParseMonitorList(const std::string& text) {
  std::vector<TBounds> monitors;
  std::size_t start = 0;
  // Each pass reads up to the next comma, or to the end once find gives npos, which also ends the
  // loop; an empty text or a trailing comma yields an empty piece that ParseMonitor refuses.
  for (std::size_t end = 0; end != std::string::npos; start = end + 1) {
    end = text.find(',', start);
    const std::optional<TBounds> monitor = ParseMonitor(text.substr(start, end - start));
    if (!monitor) return std::nullopt;
    monitors.push_back(*monitor);
  }
  return monitors;
}

void ParseSnapshotMonitors(const std::string& text, TRunOptions& options) {
  std::optional<std::vector<TBounds>> monitors = ParseMonitorList(text);
  if (!monitors || !FitsOnePicture(*monitors)) {
    throw ERunOptionsError("--monitors wants WIDTHxHEIGHT+X+Y[,...] within 8192x8192 pixels, got \"" + text + "\"");
  }
  options.snapshotMonitors = std::move(*monitors);
}

// A snapshot steps its frame driver 60 times a second up to the time: a day is a few seconds'
// work, a larger number would be hours of it.
// The still is a PNG file; "-" would be a file named "-" that the user meant as standard output.
std::string ParseSnapshotFile(const std::string& text) {
  if (text.empty() || text == "-") {
    throw ERunOptionsError("--snapshot wants the name of a PNG file to write, got \"" + text + "\"");
  }
  return text;
}

double ParseSeconds(const std::string& text) {
  char extra = 0;
  double seconds = 0;
  // The %c after %lf makes sscanf return 2 when anything follows the number, as in "5s", and an
  // empty text gives EOF; "nan" and "inf" scan but fail isfinite.
  if (std::sscanf(text.c_str(), "%lf%c", &seconds, &extra) != 1 || !std::isfinite(seconds) ||
      std::abs(seconds) > kMaxSnapshotSeconds)
    throw ERunOptionsError("--time wants a number of seconds from -86400 to 86400, got \"" + text + "\"");
  return seconds;
}

// A host's settings program may write the slider's value with the user's decimal comma.
double ParseTextSize(const std::string& text) {
  std::string number = text;
  // Every comma becomes a point: "0,5" reads as 0.5, while "1,2,3" reads 1.2 followed by more text
  // and is refused.
  std::replace(number.begin(), number.end(), ',', '.');
  char extra = 0;
  double size = 0;
  // The negated range test also refuses NaN, whose comparisons are all false.
  if (std::sscanf(number.c_str(), "%lf%c", &size, &extra) != 1 || !(size >= kMinTextSize && size <= kMaxTextSize))
    throw ERunOptionsError("--text-size wants a number from 0.1 to 1 (the text is 0.2 high by default), got \"" +
                           text + "\"");
  return size;
}

void SetRoot(TRunOptions& options, const std::string&, const std::string&) { options.root = true; }

void SetWindowId(TRunOptions& options, const std::string& word, const std::string& value) {
  options.windowId = ParseWindowId(word, value);
}

// One command-line word: wantsValue makes the parser take the next word as the value passed to
// apply; otherwise apply gets an empty string.
struct OptionWord {
  const char* word;
  bool wantsValue;
  void (*apply)(TRunOptions& options, const std::string& word, const std::string& value);
  bool hosting = false;  // a word of hosted runs: no option where there are none
};

// Words are matched whole and case-sensitively, so "--FPS" or "--max-fps=30" goes to rest.
const OptionWord kOptionWords[] = {
    {"--root", false, SetRoot, true},
    {"-root", false, SetRoot, true},
    {"--window-id", true, SetWindowId, true},
    {"-window-id", true, SetWindowId, true},
    {"--text", true, [](TRunOptions& o, const std::string&, const std::string& value) { o.text = value; }},
    {"--text-size", true, [](TRunOptions& o, const std::string&, const std::string& value) { o.textSize = ParseTextSize(value); }},
    {"--max-fps", true, [](TRunOptions& o, const std::string&, const std::string& value) { o.maxFps = ParseFrameRate(value); }},
    {"--fps", false, [](TRunOptions& o, const std::string&, const std::string&) { o.showFps = true; }},
    {"--snapshot", true, [](TRunOptions& o, const std::string&, const std::string& value) { o.snapshotFile = ParseSnapshotFile(value); }},
    {"--size", true, [](TRunOptions& o, const std::string&, const std::string& value) { ParseSnapshotSize(value, o); }},
    {"--time", true, [](TRunOptions& o, const std::string&, const std::string& value) { o.snapshotTime = ParseSeconds(value); }},
    {"--monitors", true, [](TRunOptions& o, const std::string&, const std::string& value) { ParseSnapshotMonitors(value, o); }},
    {"--clock", true, [](TRunOptions& o, const std::string&, const std::string& value) { o.snapshotClock = value; }},
    {"--help", false, [](TRunOptions& o, const std::string&, const std::string&) { o.help = true; }},
    {"--version", false, [](TRunOptions& o, const std::string&, const std::string&) { o.version = true; }},
};

const OptionWord* FindOptionWord(const std::string& word) {
  const auto found = std::find_if(std::begin(kOptionWords), std::end(kOptionWords),
                                  [&word](const OptionWord& option) {
                                    // With kHostedRunsOffered false, the hosting words are not
                                    // options: they fall into rest and are not refused as values.
                                    return word == option.word && (kHostedRunsOffered || !option.hosting);
                                  });
  return found == std::end(kOptionWords) ? nullptr : found;
}

// "--snapshot --size 64x64" forgot the file name; taking "--size" as one would write a file of
// that name and lose the size.
const std::string& ValueOf(const std::vector<std::string>& args, std::size_t& i) {
  // An option word at the end of the list has nothing to take.
  if (i + 1 >= args.size()) throw ERunOptionsError(args[i] + " wants a value");
  // Only known words are refused: "--text --other" takes "--other" as the text.
  if (FindOptionWord(args[i + 1]) != nullptr) {
    throw ERunOptionsError(args[i] + " wants a value, got the option " + args[i + 1]);
  }
  // Advancing the caller's index here makes the loop skip the value word.
  return args[++i];
}

}  // namespace

// Words apply in order, so a repeated option keeps its last value; --monitors replaces the whole
// list rather than adding to it.
TRunOptions ParseRunOptions(const std::vector<std::string>& args) {
  TRunOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    const OptionWord* option = FindOptionWord(word);
    if (option == nullptr) {
      options.rest.push_back(word);
    } else {
      // A static empty string gives options without a value something to refer to that outlives
      // the call.
      static const std::string kNoValue;
      option->apply(options, word, option->wantsValue ? ValueOf(args, i) : kNoValue);
    }
  }
  // A snapshot is a run of its own: a run mode or a second file name beside it was a mistake.
  if (options.snapshotFile && !options.rest.empty()) {
    throw ERunOptionsError("--snapshot takes no other words, got \"" + options.rest.front() + "\"");
  }
  return options;
}

unsigned long HostWindowId(const TRunOptions& options, const char* xscreensaverWindow) {
  // --window-id wins even when XSCREENSAVER_WINDOW is set.
  if (options.windowId) return *options.windowId;
  if (xscreensaverWindow == nullptr) return 0;
  // A value that is set but empty or unreadable throws rather than falling back to the root
  // window.
  return ParseWindowId("XSCREENSAVER_WINDOW", xscreensaverWindow);
}
