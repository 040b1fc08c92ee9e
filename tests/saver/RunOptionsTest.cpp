// The words read before the dispatch table, and the host's window they name.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/app/ForeignWindow.h"
#include "saver/RunOptions.h"

namespace {

using Args = std::vector<std::string>;

// Wraps each word in brackets so failure messages show empty and space-padded words; {"--text",
// ""} shows as [--text][].
std::string Shown(const Args& args) {
  std::string shown;
  for (const auto& a : args) shown += "[" + a + "]";
  return shown;
}

// Rows with the words of hosted runs hold only where such runs exist (not on Windows).
bool HoldsHere(const Args& args) {
  // Only these four exact spellings count as hosting words, so "root" and "--Root" in the last row
  // of the first table are not matched here.
  const auto hosting = [](const std::string& word) {
    return word == "--root" || word == "-root" || word == "--window-id" || word == "-window-id";
  };
  // Where hosted runs exist every row holds. Elsewhere a row holds only if none of its words is a
  // hosting word, because there those words are ordinary words and end up in rest.
  return kHostedRunsOffered || std::none_of(args.begin(), args.end(), hosting);
}

// Each row gives the arguments and the expected parse. Recognised words and their values are
// removed, and whatever remains must stay in rest in its original order.
TEST(RunOptions, WordsAreTakenOutAndTheRestKeepsItsOrder) {
  struct Case {
    Args args;
    bool hosted;
    // Compared through value_or(0), so 0 stands for no id. The parser refuses "0" as an id, so the
    // two cases cannot be confused.
    unsigned long windowId;  // 0: none given
    // Hosted rows without --max-fps expect 30, while unhosted rows without it expect 0. An
    // explicit --max-fps sets the cap in either case, as the 60 and 1000 rows show.
    int frameRateCap;
    bool showFps;
    Args rest;
  };
  // "0x2a" is read as hex and gives 42. In "/s --fps 1234" the 1234 stays in rest because --fps
  // takes no value.
  const Case cases[] = {
      {{}, false, 0, 0, false, {}},
      {{"/s"}, false, 0, 0, false, {"/s"}},
      {{"/p", "1234"}, false, 0, 0, false, {"/p", "1234"}},
      {{"--root"}, true, 0, 30, false, {}},
      {{"-root"}, true, 0, 30, false, {}},
      {{"--window-id", "0x2a"}, true, 42, 30, false, {}},
      {{"-window-id", "99"}, true, 99, 30, false, {}},
      {{"--root", "--window-id", "7"}, true, 7, 30, false, {}},
      {{"--root", "--max-fps", "60", "--fps"}, true, 0, 60, true, {}},
      {{"/s", "--max-fps", "1000"}, false, 0, 1000, false, {"/s"}},
      {{"/s", "--fps", "1234"}, false, 0, 0, true, {"/s", "1234"}},
      {{"-fps", "root", "--Root"}, false, 0, 0, false, {"-fps", "root", "--Root"}},
  };
  for (const Case& c : cases) {
    if (!HoldsHere(c.args)) continue;
    // Every row here is valid input. Rows with bad values and their ERunOptionsError messages are
    // in BadValuesAreErrorsNamingTheWord.
    const TRunOptions options = ParseRunOptions(c.args);
    EXPECT_EQ(options.Hosted(), c.hosted) << Shown(c.args);
    EXPECT_EQ(options.windowId.value_or(0), c.windowId) << Shown(c.args);
    EXPECT_EQ(options.FrameRateCap(), c.frameRateCap) << Shown(c.args);
    EXPECT_EQ(options.showFps, c.showFps) << Shown(c.args);
    EXPECT_EQ(options.rest, c.rest) << Shown(c.args);
  }
}

// Without hosting words the mode comes from the leftover words, and an empty list gives
// Properties. "-S" works like "/s", so the switch accepts a dash and either case. "/p:1234" is not
// read as Preview and gives FullScreen. A hosting word overrides "/c", and only FullScreen or
// Hosted builds the scene.
TEST(RunOptions, TheModeComesFromTheTableUnlessHostedAndOnlySOrAHostBuildsTheScene) {
  const struct {
    Args args;
    TRunMode mode;
    bool buildsScene;
  } cases[] = {
      {{}, TRunMode::Properties, false},
      {{"/s"}, TRunMode::FullScreen, true},
      {{"-S", "1234"}, TRunMode::FullScreen, true},
      {{"/p:1234"}, TRunMode::FullScreen, false},
      {{"/p", "1234"}, TRunMode::Preview, false},
      {{"/a", "1234"}, TRunMode::PasswordChange, false},
      {{"--root"}, TRunMode::Hosted, true},
      {{"--window-id", "5", "/c"}, TRunMode::Hosted, true},
  };
  for (const auto& c : cases) {
    if (!HoldsHere(c.args)) continue;
    const TRunOptions options = ParseRunOptions(c.args);
    EXPECT_EQ(options.Mode(), c.mode) << Shown(c.args);
    EXPECT_EQ(options.BuildsScene(), c.buildsScene) << Shown(c.args);
  }
}

// --text keeps its value byte for byte, spaces included. An empty --text gives a set but empty
// value, which differs from no --text at all (has_value() false).
TEST(RunOptions, TextHelpAndVersion) {
  const TRunOptions options = ParseRunOptions({"--text", "  Hello there ", "--help", "--version", "/s"});
  EXPECT_EQ(options.text, "  Hello there ");
  EXPECT_TRUE(options.help);
  EXPECT_TRUE(options.version);
  EXPECT_EQ(options.rest, Args{"/s"});
  EXPECT_EQ(ParseRunOptions({"--text", ""}).text, "");
  EXPECT_FALSE(ParseRunOptions({"/s"}).text.has_value());
}

// The defaults apply when only --snapshot is given: 1280x720 at time 0, and no clock means the
// time of day. In the second parse the order of words does not matter, since --size comes before
// --snapshot. A value starting with a dash, such as "-7.5e-1", is still taken as the value of
// --time.
TEST(RunOptions, SnapshotWordsAndTheirDefaults) {
  const TRunOptions defaults = ParseRunOptions({"--snapshot", "still.png"});
  EXPECT_EQ(defaults.snapshotFile, "still.png");
  EXPECT_EQ(defaults.snapshotWidth, 1280);
  EXPECT_EQ(defaults.snapshotHeight, 720);
  EXPECT_EQ(defaults.snapshotTime, 0);
  EXPECT_FALSE(defaults.snapshotClock.has_value()) << "the time of day";
  const TRunOptions given = ParseRunOptions({"--size", "152x112", "--snapshot", "s.png", "--time", "-7.5e-1", "--text", "Hi",
                                                   "--clock", ""});
  EXPECT_EQ(given.snapshotWidth, 152);
  EXPECT_EQ(given.snapshotHeight, 112);
  // Leading zeros are accepted, so "0001" gives a height of 1, and 8192 is the widest size
  // allowed.
  const TRunOptions largest = ParseRunOptions({"--size", "8192x0001"});
  EXPECT_EQ(largest.snapshotWidth, 8192);
  EXPECT_EQ(largest.snapshotHeight, 1);
  EXPECT_EQ(given.snapshotTime, -0.75);
  EXPECT_EQ(ParseRunOptions({"--time", "86400"}).snapshotTime, 86400) << "a day is the limit";
  EXPECT_EQ(given.text, "Hi");
  // An empty --clock value is kept as a set empty string, which differs from no clock.
  EXPECT_EQ(given.snapshotClock, "");
  // --snapshot accepts no leftover words, so every word in this parse must have been consumed.
  EXPECT_TRUE(given.rest.empty());
  EXPECT_FALSE(ParseRunOptions({"/s"}).snapshotFile.has_value());
}

// Each comma-separated entry is WIDTHxHEIGHT+X+Y, and the sign in front of each offset is kept. So
// "1024x768-1024-5" gives left -1024 and top -5.
TEST(RunOptions, SnapshotMonitorsAsXrandrListsThem) {
  EXPECT_TRUE(ParseRunOptions({"--snapshot", "s.png"}).snapshotMonitors.empty()) << "--size decides";
  const TRunOptions two = ParseRunOptions({"--monitors", "1280x720+0+0,1024x768-1024-5"});
  ASSERT_EQ(two.snapshotMonitors.size(), 2u);
  const TBounds& left = two.snapshotMonitors[1];
  EXPECT_EQ(two.snapshotMonitors[0].width, 1280);
  EXPECT_EQ(two.snapshotMonitors[0].height, 720);
  EXPECT_EQ(left.left, -1024);
  EXPECT_EQ(left.top, -5);
  EXPECT_EQ(left.width, 1024);
  EXPECT_EQ(left.height, 768);
  // Two monitors 4096 wide, at x 0 and x 4096, span exactly 8192 and are accepted. In the error
  // table, "64x64+8129+0" reaches 8129+64 = 8193 and is refused.
  EXPECT_EQ(ParseRunOptions({"--monitors", "4096x64+0+0,4096x64+4096+99"}).snapshotMonitors.size(), 2u)
      << "8192 wide in all is the limit";
}

// The accepted range includes both ends, 0.1 and 1. A leading dot, an exponent and a decimal comma
// are all accepted, so "0,35" gives 0.35. Giving --text-size before --text still leaves /s alone
// in rest.
TEST(RunOptions, TextSizeIsUnsetUnlessGivenAndTakesTheWholeRange) {
  EXPECT_FALSE(ParseRunOptions({"/s"}).textSize.has_value()) << "the scene keeps its own height";
  const std::pair<const char*, double> cases[] = {{"0.1", 0.1}, {"0.2", 0.2}, {".5", 0.5}, {"1", 1}, {"1e-1", 0.1}, {"0,35", 0.35}};
  for (const auto& [text, size] : cases) {
    const TRunOptions options = ParseRunOptions({"/s", "--text-size", text, "--text", "Hi"});
    EXPECT_DOUBLE_EQ(options.textSize.value_or(0), size) << text;
    EXPECT_EQ(options.text, "Hi") << text;
    EXPECT_EQ(options.rest, Args{"/s"}) << text;
  }
}

// Each message names the word as it was typed (-window-id or --window-id) and quotes the rejected
// value. Values too large for their field are refused, not wrapped into range. Trailing text, a
// leading sign or space, NaN and infinity are refused too.
TEST(RunOptions, BadValuesAreErrorsNamingTheWord) {
  const std::pair<Args, std::string> cases[] = {
      {{"--window-id"}, "--window-id wants a value"},
      {{"--window-id", "0"}, "--window-id wants an X window id (decimal or 0x hex), got \"0\""},
      {{"-window-id", "abc"}, "-window-id wants an X window id (decimal or 0x hex), got \"abc\""},
      {{"--window-id", "12x"}, "--window-id wants an X window id (decimal or 0x hex), got \"12x\""},
      {{"--window-id", "99999999999999999999999"}, "--window-id wants an X window id (decimal or 0x hex), got \"99999999999999999999999\""},
      {{"--text"}, "--text wants a value"},
      {{"--max-fps"}, "--max-fps wants a value"},
      {{"--max-fps", "0"}, "--max-fps wants a whole number from 1 to 1000, got \"0\""},
      {{"--max-fps", "1001"}, "--max-fps wants a whole number from 1 to 1000, got \"1001\""},
      {{"--max-fps", "-5"}, "--max-fps wants a whole number from 1 to 1000, got \"-5\""},
      {{"--max-fps", "2.5"}, "--max-fps wants a whole number from 1 to 1000, got \"2.5\""},
      {{"--max-fps", "99999999999"}, "--max-fps wants a whole number from 1 to 1000, got \"99999999999\""},
      {{"--snapshot"}, "--snapshot wants a value"},
      {{"--snapshot", ""}, "--snapshot wants the name of a PNG file to write, got \"\""},
      {{"--snapshot", "-"}, "--snapshot wants the name of a PNG file to write, got \"-\""},
      {{"--snapshot", "a.png", "b.png"}, "--snapshot takes no other words, got \"b.png\""},
      {{"/s", "--snapshot", "a.png"}, "--snapshot takes no other words, got \"/s\""},
      {{"--clock"}, "--clock wants a value"},
      {{"--size", "0x3"}, "--size wants WIDTHxHEIGHT (1 to 8192 each), got \"0x3\""},
      {{"--size", "8193x2"}, "--size wants WIDTHxHEIGHT (1 to 8192 each), got \"8193x2\""},
      {{"--size", "640x480px"}, "--size wants WIDTHxHEIGHT (1 to 8192 each), got \"640x480px\""},
      {{"--time", "soon"}, "--time wants a number of seconds from -86400 to 86400, got \"soon\""},
      {{"--time", "inf"}, "--time wants a number of seconds from -86400 to 86400, got \"inf\""},
      {{"--time", "86400.5"}, "--time wants a number of seconds from -86400 to 86400, got \"86400.5\""},
      {{"--time", "-1e300"}, "--time wants a number of seconds from -86400 to 86400, got \"-1e300\""},
      {{"--size", "4294967297x2"}, "--size wants WIDTHxHEIGHT (1 to 8192 each), got \"4294967297x2\""},
      {{"--size", "64x4294967344"}, "--size wants WIDTHxHEIGHT (1 to 8192 each), got \"64x4294967344\""},
      {{"--size", "+64x48"}, "--size wants WIDTHxHEIGHT (1 to 8192 each), got \"+64x48\""},
      {{"--size", " 64x48"}, "--size wants WIDTHxHEIGHT (1 to 8192 each), got \" 64x48\""},
      {{"--size", "64"}, "--size wants WIDTHxHEIGHT (1 to 8192 each), got \"64\""},
      {{"--size", "64x48x2"}, "--size wants WIDTHxHEIGHT (1 to 8192 each), got \"64x48x2\""},
      {{"--monitors", "1280x720"}, "--monitors wants WIDTHxHEIGHT+X+Y[,...] within 8192x8192 pixels, got \"1280x720\""},
      {{"--monitors", "1280x720+0"}, "--monitors wants WIDTHxHEIGHT+X+Y[,...] within 8192x8192 pixels, got \"1280x720+0\""},
      {{"--monitors", "0x720+0+0"}, "--monitors wants WIDTHxHEIGHT+X+Y[,...] within 8192x8192 pixels, got \"0x720+0+0\""},
      {{"--monitors", "1280x720+0+0,"}, "--monitors wants WIDTHxHEIGHT+X+Y[,...] within 8192x8192 pixels, got \"1280x720+0+0,\""},
      {{"--monitors", "64x64+x+0"}, "--monitors wants WIDTHxHEIGHT+X+Y[,...] within 8192x8192 pixels, got \"64x64+x+0\""},
      {{"--monitors", "64x64+0+0+0"}, "--monitors wants WIDTHxHEIGHT+X+Y[,...] within 8192x8192 pixels, got \"64x64+0+0+0\""},
      {{"--monitors", "64x64+0+999999"}, "--monitors wants WIDTHxHEIGHT+X+Y[,...] within 8192x8192 pixels, got \"64x64+0+999999\""},
      {{"--monitors", "64x64+0+0,64x64+8129+0"}, "--monitors wants WIDTHxHEIGHT+X+Y[,...] within 8192x8192 pixels, got \"64x64+0+0,64x64+8129+0\""},
      // An option word is never taken as the value of the word before it.
      {{"--snapshot", "--size", "64x64"}, "--snapshot wants a value, got the option --size"},
      {{"--text", "--root"}, "--text wants a value, got the option --root"},
      {{"--window-id", "-root"}, "--window-id wants a value, got the option -root"},
      {{"--max-fps", "--fps"}, "--max-fps wants a value, got the option --fps"},
      {{"--time", "--help"}, "--time wants a value, got the option --help"},
      {{"--text-size"}, "--text-size wants a value"},
      {{"--text-size", "0.09"}, "--text-size wants a number from 0.1 to 1 (the text is 0.2 high by default), got \"0.09\""},
      {{"--text-size", "1.01"}, "--text-size wants a number from 0.1 to 1 (the text is 0.2 high by default), got \"1.01\""},
      {{"--text-size", "-0.5"}, "--text-size wants a number from 0.1 to 1 (the text is 0.2 high by default), got \"-0.5\""},
      {{"--text-size", "nan"}, "--text-size wants a number from 0.1 to 1 (the text is 0.2 high by default), got \"nan\""},
      {{"--text-size", "big"}, "--text-size wants a number from 0.1 to 1 (the text is 0.2 high by default), got \"big\""},
      {{"--text-size", "0.5cm"}, "--text-size wants a number from 0.1 to 1 (the text is 0.2 high by default), got \"0.5cm\""},
  };
  // If parsing succeeds, the row fails via ADD_FAILURE. Any exception other than ERunOptionsError
  // escapes the loop and fails the whole test.
  for (const auto& [args, message] : cases) {
    if (!HoldsHere(args)) continue;
    try {
      ParseRunOptions(args);
      ADD_FAILURE() << Shown(args) << " was accepted";
    } catch (const ERunOptionsError& error) {
      EXPECT_EQ(error.what(), message) << Shown(args);
    }
  }
}

// Without hosted runs the hosting words pass through unchanged and in order into rest. Because
// "--root" is not an option here, --text accepts it as its value.
TEST(RunOptions, HostedRunWordsAreOrdinaryWordsWhereThereAreNoHostedRuns) {
  if (kHostedRunsOffered) GTEST_SKIP() << "hosted runs exist here";
  const Args args{"--root", "-root", "--window-id", "7", "-window-id"};
  const TRunOptions options = ParseRunOptions(args);
  EXPECT_FALSE(options.Hosted());
  EXPECT_EQ(options.rest, args);
  EXPECT_EQ(ParseRunOptions({"--text", "--root"}).text, "--root");
}

// An id given with --window-id wins, and then the environment string is not even checked, so
// "junk" is ignored. Otherwise the string is read as decimal or 0x hex, and a null string gives 0.
TEST(RunOptions, HostWindowComesFromTheWindowIdThenTheEnvironmentThenTheRoot) {
  if (!kHostedRunsOffered) GTEST_SKIP() << "no hosted runs here";
  const TRunOptions root = ParseRunOptions({"--root"});
  const TRunOptions given = ParseRunOptions({"--root", "--window-id", "0x10"});
  EXPECT_EQ(HostWindowId(root, nullptr), 0u);
  EXPECT_EQ(HostWindowId(root, "0x1a00003"), 0x1a00003u);
  EXPECT_EQ(HostWindowId(root, "27262979"), 27262979u);
  EXPECT_EQ(HostWindowId(given, "0x1a00003"), 0x10u);
  EXPECT_EQ(HostWindowId(given, "junk"), 0x10u) << "the environment is not read when a window is given";
  // With no id given, these environment strings are rejected with a throw: an empty string, zero,
  // a bare "0x", a bad hex digit, a leading space and a negative sign.
  for (const char* bad : {"", "0", "junk", "0x", "0x1g", " 5", "-1"}) {
    EXPECT_THROW(HostWindowId(root, bad), ERunOptionsError) << "\"" << bad << "\"";
  }
}

}  // namespace
