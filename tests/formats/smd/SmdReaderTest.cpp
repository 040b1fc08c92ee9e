/*
 * Exercises the SMD reader from its text layer up. SmdText cuts input into lines, and
 * SplitSmdFields and the number parsers turn lines into fields and values. SmdPlainLine, a faster
 * reader, is checked field by field against that general path on random and hand-made lines,
 * corner lines included. Whole files then go through LoadSmd and AddSmd into actors and free
 * forms. Those tests cover each error message with the line it names, bone, frame and vertex
 * structure, face grouping, animation naming and the texture materials a load adds to a mesh's
 * library.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>

#include "formats/smd/SMDVectorFile.h"
#include "formats/smd/SmdCorner.h"
#include "formats/smd/SmdNumbers.h"
#include "formats/smd/SmdText.h"
#include "mesh/GLActor.h"
#include "mesh/MeshErrors.h"
#include "platform/image/Image.h"
#include "glscene/GLMaterial.h"
#include "glscene/GLTextureFile.h"
#include "tests/formats/smd/SmdFixtures.h"

namespace {

// Reals are compared bit for bit: -0 must stay -0, and rounding one unit off must show.
std::uint32_t Bits(float real) { return std::bit_cast<std::uint32_t>(real); }

// Reads under the name text.smd, which Place then reports.
SmdText TextOf(const std::string& text) {
  std::istringstream stream(text);
  return SmdText::Read(stream, "text.smd");
}

// Walks the text with AtEnd, Line and Next and collects each line.
std::vector<std::string> LinesOf(const std::string& text) {
  SmdText lines = TextOf(text);
  std::vector<std::string> result;
  for (; !lines.AtEnd(); lines.Next()) result.emplace_back(lines.Line());
  return result;
}

// In the 15-byte input, \r, \n and \r\n each end one line. "\n\r" ends "d" and then an empty line,
// and the NUL after "e" ends the text, so "f" and "g" are never read. A final newline adds no
// empty line, while "\n\n" leaves one. Empty input has no lines, and a 200-character line comes
// through whole.
TEST(SmdText, CutAtCrLfAndCrLfAndEndAtNul) {
  EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "d", "", "e"}), LinesOf(std::string("a\rb\nc\r\nd\n\re\0f\ng", 15)));
  EXPECT_EQ((std::vector<std::string>{"x", ""}), LinesOf("x\n\n"));
  EXPECT_TRUE(LinesOf("").empty());
  const std::string longLine(200, 'x');
  EXPECT_EQ((std::vector<std::string>{longLine, "y"}), LinesOf(longLine + "\r\ny"));
}

TEST(SmdText, PastTheLastLineIsAnIndexErrorNamingTheLine) {
  SmdText text = TextOf("a\r\nb\rc\n");
  for (int line = 0; line < 3; ++line) text.Next();
  EXPECT_EQ(3, text.LineIndex());
  EXPECT_EQ("text.smd, line 4", text.Place());
  try {
    text.Line();
    FAIL();
  } catch (const EListError& error) {
    EXPECT_STREQ("List index out of bounds (3)", error.what());
  }
  EXPECT_THROW(text.Plain(), EListError);
}

// A match needs the whole line to equal the word apart from letter case. A trailing blank, a
// prefix or a word broken across lines all miss, and the empty text has no line to match.
TEST(SmdText, FindsALineOfAWordInAnyCase) {
  const struct {
    const char* text;
    bool found;
  } cases[] = {{"triangles", true},      {"a\nTriAngles\r\nb", true}, {"a\rTRIANGLES", true},
               {"triangles \n", false},  {"xtriangles\n", false},      {"triangle\ns\n", false},
               {"0 1 2\nend\n", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(c.found, TextOf(c.text).HasLineIgnoringCase("triangles")) << c.text;
}

// Blanks and tabs separate fields. Quotes group, and a doubled quote inside them gives one quote;
// an unclosed quote runs to the end. A comma separates, absorbing blanks around it. A comma that
// ends the line adds an empty field, but a comma followed only by blanks does not, as "1, " and "1
// ," show.
TEST(SmdFields, SplitAtBlanksAndCommasWithQuotes) {
  struct Case {
    const char* line;
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {"  0 \"root bone\" -1", {"0", "root bone", "-1"}},
      {"\t1\t2   3 ", {"1", "2", "3"}},
      {"\"say \"\"hi\"\"\" 5", {"say \"hi\"", "5"}},
      {"\"open quote 5", {"open quote 5"}},
      {"1,2 , 3", {"1", "2", "3"}},
      {"1,,3", {"1", "", "3"}},
      {"1,2,", {"1", "2", ""}},
      {"1, ", {"1"}},
      {"1 ,", {"1", ""}},
      {"\"\"", {""}},
      {"", {}},
  };
  // Both containers are reused across rows. fields holds views, and the quote row's unescaped
  // field cannot be a view of the line itself. unescaped is passed for such text, and a deque
  // keeps earlier elements in place as it grows.
  std::vector<std::string_view> fields;
  std::deque<std::string> unescaped;
  for (const Case& c : cases) {
    SplitSmdFields(c.line, fields, unescaped);
    EXPECT_EQ(c.fields, std::vector<std::string>(fields.begin(), fields.end())) << c.line;
  }
}

// A real must fill the whole field apart from trailing blanks. Leading blanks, hex, a suffix, a
// second sign, a second point or an exponent without digits all read as 0. A comma reads as the
// decimal point, and either side of the point may be empty.
TEST(SmdNumbers, RealsFollowTheFieldGrammarAndReadZeroOtherwise) {
  struct Case {
    const char* text;
    float value;
  };
  const Case cases[] = {
      {"1.5", 1.5f},   {"1,5", 1.5f},   {"-2e3", -2000},  {"+0.25", 0.25f}, {".5", 0.5f},  {"5.", 5},
      {"1E-2", 0.01f}, {"1.5  ", 1.5f}, {"1.2.3", 0},     {"abc", 0},       {"1e", 0},     {"", 0},
      {"-", 0},        {" 1", 0},       {"0x10", 0},      {"1.5f", 0},      {"--1", 0},    {"0.1", 0.1f},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value, ParseSmdReal(c.text)) << c.text;
  // Beyond float's range, and beyond long double's too.
  const Case outOfRange[] = {{"1e400", INFINITY},   {"-1e400", -INFINITY}, {"0.001e5000", INFINITY},
                             {"1e-400", 0},         {"100e-5000", 0},      {"1e99999999999999999999", INFINITY},
                             {"-1e-99999999999999999999", 0}};
  // Too large saturates to infinity with its sign, and too small flushes to 0, even when the
  // exponent itself exceeds what any integer type holds.
  for (const Case& c : outOfRange) EXPECT_EQ(c.value, ParseSmdReal(c.text)) << c.text;
  EXPECT_TRUE(std::signbit(ParseSmdReal("-0")));
}

// The fast paths must round exactly like a correctly rounding parser, on the numbers model files
// hold (6 decimals, up to 9 significant digits) and on long or extreme ones.
TEST(SmdNumbers, RealsRoundLikeACorrectlyRoundingParser) {
  // The fixed seed 7 makes every run test the same 600000 generated texts.
  std::mt19937_64 random(7);
  // from_chars is the correctly rounding reference; where it reports out of range, ParseSmdReal
  // may saturate or flush. The plain reader is then tried on the same text followed by kPadding
  // NUL bytes, as the plain-line test below lays out its text. It is checked only where it accepts
  // the field.
  const auto check = [](const std::string& text) {
    float expected = 0;
    const float parsed = ParseSmdReal(text);
    if (std::from_chars(text.data(), text.data() + text.size(), expected).ec == std::errc::result_out_of_range) {
      EXPECT_TRUE(std::isinf(parsed) || parsed == 0) << text;  // saturated or flushed
      return;
    }
    EXPECT_EQ(Bits(expected), Bits(parsed)) << text << " gave " << parsed << " not " << expected;
    // The plain line's short readers must round alike wherever they take the field.
    const std::string line = text + std::string(SmdText::kPadding, '\0');
    float plain = 0;
    if (SmdPlainLine(line.data(), line.data() + text.size()).Real(plain)) {
      EXPECT_EQ(Bits(expected), Bits(plain)) << text << " read plain as " << plain;
    }
  };
  for (int i = 0; i < 200000; ++i) {
    // First shape: a whole part from -2000 to 1999 with six decimals. %06d keeps leading zeros, so
    // 42 becomes .000042.
    const int whole = static_cast<int>(random() % 4000) - 2000;
    const int fraction = static_cast<int>(random() % 1000000);
    char text[64];
    std::snprintf(text, sizeof text, "%d.%06d", whole, fraction);
    check(text);
    // Six decimals after up to seven whole digits, either sign, as exporters write them.
    std::snprintf(text, sizeof text, "%s%llu.%06d", random() % 2 == 0 ? "-" : "",
                  static_cast<unsigned long long>(random() % (std::uint64_t{1} << (random() % 24))), fraction);
    check(text);
    // Third shape: up to eleven whole digits, up to nine after the point, and an exponent from -30
    // to 29.
    std::snprintf(text, sizeof text, "%llu.%llue%d", static_cast<unsigned long long>(random() % 100000000000ull),
                  static_cast<unsigned long long>(random() % 1000000000ull), static_cast<int>(random() % 60) - 30);
    check(text);
  }
  // Hand-picked texts at the edges of float's precision and range.
  for (const char* text : {"16777217", "16777217.0", "0.000000000000000000000000000000000000000001", "3.4028235e38",
                           "1.00000005960464477539062500", "1.0000000596046447753906250000001", "33554431"})
    check(text);
}

// An optional single sign, then decimal digits that fit 32 bits. 2147483647 is accepted and one
// more is not, and a point or a second sign makes the field invalid. Only valid rows have their
// value compared.
TEST(SmdNumbers, IntegersAreWholeDecimalFieldsThatFit32Bits) {
  struct Case {
    const char* text;
    bool valid;
    std::int32_t value;
  };
  const Case cases[] = {{"12", true, 12},           {"-1", true, -1},  {"+7", true, 7},
                        {"2147483647", true, INT32_MAX}, {"2147483648", false, 0}, {"1.0", false, 0},
                        {"", false, 0},             {"x", false, 0},   {"+-1", false, 0}};
  for (const Case& c : cases) {
    std::int32_t value = 0;
    EXPECT_EQ(c.valid, ParseSmdInteger(c.text, value)) << c.text;
    if (c.valid) {
      EXPECT_EQ(c.value, value) << c.text;
    }
  }
}

// Whatever a plain line reads must be what the general splitting and parsing read, field by
// field: random lines of numbers in many shapes, words, quotes, commas and blanks, each read as an
// integer followed by reals, eight at once and then one by one until the plain reader gives up or
// the line ends.
TEST(SmdPlainLines, ReadWhatTheFieldsRead) {
  // Pieces mix integers, reals of many shapes, malformed numbers, quoted text and commas, so the
  // plain reader must both read and decline correctly.
  const std::vector<std::string> pieces = {
      "0",          "-1",         "+7",        "12",        "2147483647", "123456789",  "1234567890",
      "0.5",        "-0.973687",  "21.570000", "1.",        ".5",         "-.5",        "1e5",
      "1.5E-3",     "1e",         "12345678.5", "0.12345678", "1234567.1234567", "0.000000", "-0.0",
      "-0",         "007",        "x",         "1.5x",      "\"q\"",      "\"1.5 \"",   "a\"b",
      "1,5",        ",",          "-",         "+",         "--1",        "1.2.3",      "-5.",
      "123456789012345", "1234567890123456", "99999999.9999999", "0.0000001", "-1234.5678",
      "0.30000001192092896", "1.00000005960464477539062500"};
  // Blank runs include a tab, a vertical tab and a run of 37 blanks.
  const std::vector<std::string> blanks = {" ", "  ", "\t", " \v ", std::string(37, ' ')};
  std::mt19937 random(11);
  std::string text;
  // 20000 lines of 0 to 12 fields each, with optional leading and trailing blanks; about a third
  // end in CR LF.
  for (int line = 0; line < 20000; ++line) {
    const int fields = static_cast<int>(random() % 13);
    if (random() % 4 == 0) text += blanks[random() % blanks.size()];
    for (int field = 0; field < fields; ++field) {
      if (field > 0) text += blanks[random() % blanks.size()];
      // Every other line holds only reals of the common shapes, as model files do.
      text += pieces[random() % (line % 2 == 0 ? pieces.size() : 3) + (line % 2 == 0 ? 0 : 7)];
    }
    if (random() % 4 == 0) text += blanks[random() % blanks.size()];
    text += random() % 3 == 0 ? "\r\n" : "\n";
  }
  // SmdText sees only text.size() bytes, but kPadding NUL bytes follow in memory. textEnd marks
  // where the real text ends for the plain reader.
  std::string padded = text + std::string(SmdText::kPadding, '\0');
  const char* const textEnd = padded.data() + text.size();
  SmdText lines(std::string_view(padded.data(), text.size()), "random.smd");
  std::vector<std::string_view> fields;
  std::deque<std::string> unescaped;
  // The checks run only when the plain reader accepts the integer. fields must already hold the
  // split of the same line, which the loop below prepares before each call.
  const auto readsLikeTheFields = [&](std::string_view line) {
    SmdPlainLine plain(line.data(), textEnd);
    std::int32_t integer = 0;
    std::int32_t expected = 0;
    if (plain.Integer(integer)) {
      ASSERT_FALSE(fields.empty()) << line;
      ASSERT_TRUE(ParseSmdInteger(fields[0], expected)) << line;
      ASSERT_EQ(expected, integer) << line;
      std::array<float, 8> reals{};
      const std::size_t count = std::min(reals.size(), fields.size() - 1);
      // Reads through a copy, so plain itself still stands right after the integer for the
      // one-by-one pass. Up to eight reals are compared, and only when Reals accepts them all.
      if (SmdPlainLine(plain).Reals({reals.data(), count})) {
        for (std::size_t i = 0; i < count; ++i) {
          const float wanted = ParseSmdReal(fields[i + 1]);
          ASSERT_EQ(Bits(wanted), Bits(reals[i])) << line << " field " << i + 1;
        }
      }
      // read counts fields consumed, starting at 1 for the integer. Reading past the last split
      // field fails ASSERT_LT, and stopping at AtEnd means every field was read.
      std::size_t read = 1;
      for (float real = 0; plain.Real(real); ++read) {
        ASSERT_LT(read, fields.size()) << line;
        const float wanted = ParseSmdReal(fields[read]);
        ASSERT_EQ(Bits(wanted), Bits(real)) << line << " field " << read;
      }
      if (plain.AtEnd()) {
        EXPECT_EQ(read, fields.size()) << line;
      }
    }
    // Wherever the plain reader stopped, it finds the end of its own line.
    ASSERT_EQ(line.data() + line.size(), plain.LineEnd()) << line;
  };
  // The split comes first because the lambda reads fields by reference.
  for (; !lines.AtEnd(); lines.Next()) {
    const std::string_view line = lines.Line();
    SplitSmdFields(line, fields, unescaped);
    readsLikeTheFields(line);
  }
}

// Every corner line through both readers: where the plain one reads the line, it must read what
// the split fields give, above all the count of fields that picks the bone (field 10 from 12
// fields on, else field 0). The lines bind to bone 0 at 11 fields and to bone 5 at 12.
TEST(SmdCorners, ThePlainReaderAndTheSplitFieldsAgreeOnEveryLine) {
  const std::string nine = "0 1.5 -2 0.25 0 0 1 0.5 0.75";
  const std::string lines[] = {
      nine,
      nine + " 1",
      nine + " 1 5",
      nine + " 1 5 0.25",
      nine + " 1 5 , ",
      nine + " 1 5 ,",
      nine + " 1 5 ,\t",
      nine + " 1 5\t,\t",
      nine + " 1 5 ,  0.25",
      nine + " 1 5, ",
      nine + " 1 5,",
      nine + " 1 5 ,,",
      nine + " 1 5 \"w\"",
      nine + " 1 5 \" ",
      nine + " 1 , 5",
      nine + " 1 ,",
      nine + " , 1 5 0.25",
      nine + " ,",
      "0 1.5 , -2 0.25 0 0 1 0.5 0.75 1 5 0.25",
      "\"0\" 1.5 -2 0.25 0 0 1 0.5 0.75 1 5 , ",
      "  " + nine + " 1 5 0.25  ",
  };
  for (const std::string& line : lines) {
    SmdText text = TextOf(line + "\n");
    SmdFields fields(text);
    fields.Read();
    SmdCorner split;
    ReadSmdCornerFields(fields, split);
    SmdCorner plain;
    SmdPlainLine plainLine = text.Plain();
    if (!ReadPlainSmdCorner(plainLine, plain)) continue;
    EXPECT_EQ(split.bone, plain.bone) << "'" << line << "' has " << fields.Count() << " fields";
    for (std::size_t i = 0; i < std::size(split.reals); ++i)
      EXPECT_EQ(Bits(split.reals[i]), Bits(plain.reals[i])) << "'" << line << "' field " << i + 1;
  }
}

struct ErrorCase {
  const char* name;
  std::string text;
  std::string message;
  std::string place;  // empty: not checked
};

// Every error text the reader has, with the line it names.
TEST(SmdReaderErrors, EachMalformedFileGetsItsMessageAndPlace) {
  const std::string nodes = "version 1\nnodes\n0 \"a\" -1\n1 \"b\" 0\nend\n";
  const ErrorCase cases[] = {
      {"trailing blank", "version 1 \nnodes\n", "SMD version 1 required", "stripe.smd, line 1"},
      {"capital V", "Version 1\nnodes\n", "SMD version 1 required", "stripe.smd, line 1"},
      {"no nodes", "version 1\nbones\n", "nodes not found", "stripe.smd, line 2"},
      {"empty file", "", "List index out of bounds (0)", "stripe.smd, line 1"},
      {"animation through load", nodes + "skeleton\ntime 0\n0 0 0 0 0 0 0\nend\n",
       "SMD is an animation, load model SMD first.", ""},
      {"no skeleton", nodes + "skeletons\ntriangles\nend\n", "skeleton not found", "stripe.smd, line 6"},
      {"time without blank", nodes + "skeleton\ntime0\nend\ntriangles\nend\n", "time not found, got: time0",
       "stripe.smd, line 7"},
      {"tab-started bone line", nodes + "skeleton\ntime 0\n\t0 0 0 0 0 0 0\nend\ntriangles\nend\n",
       "time not found, got: \t0 0 0 0 0 0 0", "stripe.smd, line 8"},
      {"bones 0 and 2 of 2", nodes + "skeleton\ntime 0\n0 0 0 0 0 0 0\n2 0 0 0 0 0 0\nend\ntriangles\nend\n",
       "Invalid number of bones in frame 1", ""},
      {"huge bone id", nodes + "skeleton\ntime 0\n0 0 0 0 0 0 0\ntime 1\n2000000000 0 0 0 0 0 0\nend\ntriangles\nend\n",
       "Invalid number of bones in frame 2", ""},
      {"id repeated in a frame", nodes + "skeleton\ntime 0\n0 0 0 0 0 0 0\n1 0 0 0 0 0 0\n0 0 0 0 0 0 0\nend\ntriangles\nend\n",
       "Invalid number of bones in frame 1", ""},
      {"triangles without end", kSmdHeader + "triangles\n" + SmdTriangle("A"), "List index out of bounds (15)",
       "stripe.smd, line 16"},
      {"short node line", "version 1\nnodes\n0 \"a\"\nend\ntriangles\n", "List index out of bounds (2)",
       "stripe.smd, line 3"},
      {"short bone line", nodes + "skeleton\ntime 0\n0 0 0 0 0 0\nend\ntriangles\nend\n",
       "List index out of bounds (6)", "stripe.smd, line 8"},
      {"short vertex line", SmdModel("A\n0 0 0 0 0 0 1 0\n0 0 0 0 0 0 1 0 0\n0 0 0 0 0 0 1 0 0\n"),
       "List index out of bounds (8)", "stripe.smd, line 13"},
      {"triangle cut short", SmdModel("A\n0 0 0 0 0 0 1 0 0\n"), "'end' is not a valid integer value",
       "stripe.smd, line 14"},
      {"bad node id", "version 1\nnodes\nx \"a\" -1\nend\ntriangles\n", "'x' is not a valid integer value", "stripe.smd, line 3"},
      {"real bone number", SmdModel(SmdTriangle("A").replace(2, 1, "0.0")), "'0.0' is not a valid integer value",
       "stripe.smd, line 13"},
      {"parent declared later", "version 1\nnodes\n0 \"a\" 1\n1 \"b\" -1\nend\ntriangles\n",
       "Bone 0 names parent 1, which is not declared before it", "stripe.smd, line 3"},
      {"vertex bone missing", SmdModel(SmdTriangle("A", 7)),
       "Vertex bound to bone 7, which the skeleton does not have", "stripe.smd, line 13"},
      {"no frame block", nodes + "skeleton\nend\ntriangles\n" + SmdTriangle("A") + "end\n",
       "SMD model has no skeleton frame", "stripe.smd, line 6"},
  };
  // A fresh actor per row. LoadSmd names the stream stripe.smd, which starts every expected place.
  for (const ErrorCase& c : cases) {
    TGLActor actor;
    try {
      LoadSmd(actor, c.text);
      ADD_FAILURE() << c.name << ": loaded";
    } catch (const EMeshError& error) {
      EXPECT_EQ(c.message, error.what()) << c.name;
      if (!c.place.empty()) {
        EXPECT_EQ(c.place, error.Place()) << c.name;
      }
    }
  }
}

// The model loads, then an animation-only text given to the load raises. Afterwards the actor
// holds no mesh objects, so the earlier model is not kept.
TEST(SmdReaderErrors, AnAnimationOnlyFileFailsThroughTheLoadEvenAfterAModel) {
  TGLActor actor;
  LoadSmd(actor, SmdModel(SmdTriangle("A")));
  EXPECT_THROW(LoadSmd(actor, kSmdHeader), EMeshError);
  EXPECT_EQ(0, actor.MeshObjects().Count());
}

TEST(SmdReaderErrors, ADeepBoneChainIsRejectedNotRecursedInto) {
  std::string text = "version 1\nnodes\n0 \"b\" -1\n";
  for (int i = 1; i <= TGLSMDVectorFile::kMaxBoneDepth + 5; ++i)
    text += std::to_string(i) + " \"b\" " + std::to_string(i - 1) + "\n";
  text += "end\nskeleton\nend\ntriangles\n";
  TGLFreeForm mesh;
  try {
    LoadSmd(mesh, text);
    FAIL();
  } catch (const EMeshError& error) {
    EXPECT_STREQ("Bone hierarchy deeper than 1024 levels", error.what());
    EXPECT_EQ("stripe.smd, line 1027", error.Place());
  }
}

// Sizes and ids far beyond what models use end in a model or a clean error, quickly and without
// allocating for the number named.
TEST(SmdReaderErrors, HugeIdsAndLongLinesAreHandled) {
  // Four megabytes of one letter, used as a bone name, a material line and a time value.
  const std::string longName(4 << 20, 'x');
  struct Case {
    const char* name;
    std::string text;
    std::string error;  // "" when the file loads
  };
  // The largest id and a negative one each raise an index error naming the id. A value past 32
  // bits fails integer parsing, and the three long lines must load.
  const Case cases[] = {
      {"largest bone id", "version 1\nnodes\n2147483647 \"a\" -1\nend\nskeleton\ntime 0\n0 0 0 0 0 0 0\nend\n"
                          "triangles\n" + SmdTriangle("A", 2147483647) + "end\n",
       "List index out of bounds (2147483647)"},
      {"negative bone id", "version 1\nnodes\n-5 \"a\" -1\nend\nskeleton\ntime 0\n0 0 0 0 0 0 0\nend\n"
                           "triangles\n" + SmdTriangle("A", -5) + "end\n",
       "List index out of bounds (-5)"},
      {"id past 32 bits", "version 1\nnodes\n4294967296 \"a\" -1\nend\ntriangles\n",
       "'4294967296' is not a valid integer value"},
      {"four-megabyte bone name", "version 1\nnodes\n0 \"" + longName + "\" -1\nend\nskeleton\ntime 0\n0 0 0 0 0 0 0\n"
                                  "end\ntriangles\n" + SmdTriangle("A") + "end\n", ""},
      {"four-megabyte material line", SmdModel(SmdTriangle(longName)), ""},
      {"four-megabyte time line", kSmdHeader.substr(0, kSmdHeader.find("time")) + "time " + longName + "\n0 0 0 0 0 0 0\nend\ntriangles\nend\n", ""},
  };
  for (const Case& c : cases) {
    TGLActor actor;
    try {
      LoadSmd(actor, c.text);
      EXPECT_EQ("", c.error) << c.name;
    } catch (const EMeshError& error) {
      EXPECT_EQ(c.error, error.what()) << c.name;
    }
  }
}

// The two triangles differ only in bone, so no corner is shared: 6 positions and 6 texture
// coordinates. The three index lists are equal, with entry 4 being 4 in each. Bone 1 sits under
// root 0, and the single frame is named after the source and its time. Bone 1's rotation of 0.5,
// 0, 0 comes from kSmdHeader.
TEST(SmdReader, ReadsBonesFramesAndSharedVertices) {
  TGLActor actor;
  LoadSmd(actor, SmdModel(SmdTriangle("A") + SmdTriangle("A", 1)), "/flag/stripe.smd");
  ASSERT_EQ(1, actor.MeshObjects().Count());
  auto& object = dynamic_cast<TSkeletonMeshObject&>(actor.MeshObjects()[0]);
  EXPECT_EQ(mdmFaceGroups, object.Mode);
  EXPECT_EQ("", object.Name);
  EXPECT_EQ(1, object.BonesPerVertex());
  EXPECT_EQ(6, object.Positions.Count());  // the second triangle's bone differs
  EXPECT_EQ(6, object.TexCoords.Count());
  ASSERT_EQ(1, object.FaceGroups.Count());
  auto& group = dynamic_cast<TFGVertexNormalTexIndexList&>(object.FaceGroups[0]);
  EXPECT_EQ(fgpTriangles, group.Mode);
  EXPECT_EQ("A", group.MaterialName);
  EXPECT_EQ(4, group.VertexIndices[4]);
  EXPECT_EQ(4, group.NormalIndices[4]);
  EXPECT_EQ(4, group.TexCoordIndices[4]);
  EXPECT_EQ("child", actor.Skeleton().RootBones[0][0].Name);
  EXPECT_EQ(1, actor.Skeleton().RootBones[0][0].BoneID);
  ASSERT_EQ(1, actor.Skeleton().Frames.Count());
  EXPECT_EQ("/flag/stripe.smd time 0", actor.Skeleton().Frames[0].Name);
  EXPECT_EQ((TAffineVector{0.5f, 0, 0}), actor.Skeleton().Frames[0].Rotation[1]);
  EXPECT_EQ(1, object.BindPoseMeshCount());
}

// A parent or a vertex naming a repeated id gets the bone the depth-first search meets first,
// which need not be the one declared first; posing must carry the vertex with that same bone.
TEST(SmdReader, ARepeatedBoneIdNamesTheFirstBoneOfTheDepthFirstSearch) {
  struct Case {
    const char* name;
    const char* nodes;
    const char* parent;  // of the bone named "child"
  };
  // Five bones in each case, ids 0 to 3.
  const Case cases[] = {
      {"two roots", "0 \"a\" -1\n0 \"b\" -1\n1 \"child\" 0\n2 \"c\" -1\n3 \"d\" -1\n", "a"},
      {"under its twin", "0 \"a\" -1\n0 \"b\" 0\n1 \"child\" 0\n2 \"c\" -1\n3 \"d\" -1\n", "a"},
      {"later twin in an earlier branch", "0 \"a\" -1\n1 \"b\" -1\n2 \"x\" 1\n2 \"y\" 0\n3 \"child\" 2\n", "y"},
  };
  // Every id has its own position and rotation in the frame, so which twin a bone or vertex
  // resolves to changes its global matrix. PoseMeshes(false) must still give back the positions as
  // read, to within 1e-5.
  for (const Case& c : cases) {
    // Every bone id sits somewhere else, so the twins' global matrices differ.
    const std::string text = std::string("version 1\nnodes\n") + c.nodes +
                             "end\nskeleton\ntime 0\n0 1 0 0 0 0 0\n1 0 5 0 0 0.5 0\n2 0 0 1 0.5 0 0\n"
                             "3 0 0 2 0 0 0\nend\ntriangles\n" +
                             SmdTriangle("A", 3) + SmdTriangle("A", 2) + SmdTriangle("A", 0) + "end\n";
    TGLActor actor;
    LoadSmd(actor, text);
    const TSkeletonBone* child = actor.Skeleton().BoneByName("child");
    ASSERT_NE(nullptr, child) << c.name;
    EXPECT_EQ(c.parent, dynamic_cast<const TSkeletonBone&>(child->Owner()).Name) << c.name;
    auto& object = dynamic_cast<TSkeletonMeshObject&>(actor.MeshObjects()[0]);
    const TAffineVectorList read = object.Positions;
    actor.Skeleton().PoseMeshes(false);
    for (int v = 0; v < read.Count(); ++v)
      for (std::size_t axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(read[v][axis], object.Positions[v][axis], 1e-5f) << c.name << ", vertex " << v;
  }
}

// The first two corners share bone, position and normal and differ only in texture coordinates.
// They share one position but keep separate texture coordinates: 2 positions and 3 texture
// coordinates, the second being 0.5, 0.5.
TEST(SmdReader, CornersDifferingOnlyInTextureShareAVertex) {
  TGLFreeForm mesh;
  LoadSmd(mesh, SmdModel("A\n0 1 1 1 0 0 1 0 0\n0 1 1 1 0 0 1 0.5 0.5\n0 2 2 2 0 0 1 0 0\n"));
  const TMeshObject& object = mesh.MeshObjects()[0];
  EXPECT_EQ(2, object.Positions.Count());
  EXPECT_EQ(3, object.TexCoords.Count());
  EXPECT_EQ((TAffineVector{0.5f, 0.5f, 0}), object.TexCoords[1]);
}

// A new face group starts whenever the material line differs from the one before, compared
// exactly. A A B gives two groups and A B A gives three. "A", "a" and "A " are three distinct
// groups.
TEST(SmdReader, FaceGroupsFollowRunsOfEqualMaterialLines) {
  struct Case {
    std::vector<std::string> materials;
    std::vector<std::string> groups;
  };
  const Case cases[] = {
      {{"A", "A", "B"}, {"A", "B"}},
      {{"A", "B", "A"}, {"A", "B", "A"}},
      {{"A", "a", "A "}, {"A", "a", "A "}},
  };
  for (const Case& c : cases) {
    std::string triangles;
    for (const std::string& material : c.materials) triangles += SmdTriangle(material);
    TGLFreeForm mesh;
    LoadSmd(mesh, SmdModel(triangles));
    std::vector<std::string> groups;
    for (const TFaceGroup& group : mesh.MeshObjects()[0].FaceGroups) groups.push_back(group.MaterialName);
    EXPECT_EQ(c.groups, groups);
  }
}

// Twelve fields take the bone from field 10, giving 5; fourteen fields also give 5; eleven take
// field 0, also 5. A comma followed by a blank adds no field, so "1 1, " and "1 5 , " stay at
// eleven and read bone 0. A comma ending the line adds an empty twelfth field, so field 10 gives
// 5. Only vertex 0's first weight is checked, with weight 1 in every row.
TEST(SmdReader, TwelveFieldLinesBindToTheFirstLinksBone) {
  std::string nodes = "version 1\nnodes\n0 \"a\" -1\n";
  for (int id = 1; id <= 5; ++id) nodes += std::to_string(id) + " \"b\" 0\n";
  nodes += "end\nskeleton\ntime 0\n0 0 0 0 0 0 0\nend\n";
  struct Case {
    const char* corner;
    std::int32_t bone;
  };
  const Case cases[] = {
      {"0 1 0 0 0 0 1 0 0 1 5 0.25", 5}, {"0 1 0 0 0 0 1 0 0 2 5 0.5 0 0.5", 5},
      {"5 1 0 0 0 0 1 0 0 0 0", 5},     // 11 fields: field 0 counts
      {"0 1 0 0 0 0 1 0 0 1 1, ", 0},   // the comma's trailing blank adds no twelfth field
      {"0 1 0 0 0 0 1 0 0 1 5 , ", 0},  // nor with a blank before the comma
      {"0 1 0 0 0 0 1 0 0 1 5 ,", 5},   // a comma that ends the line adds one
      {"0 1 0 0 0 0 1 0 0", 0},
  };
  for (const Case& c : cases) {
    std::string text = nodes + "triangles\nA\n";
    for (int corner = 0; corner < 3; ++corner) text.append(c.corner).append("\n");
    TGLFreeForm mesh;
    LoadSmd(mesh, text + "end\n");
    const auto& object = dynamic_cast<const TSkeletonMeshObject&>(mesh.MeshObjects()[0]);
    EXPECT_EQ((TVertexBoneWeight{c.bone, 1.0f}), object.VerticesBonesWeights(0, 0)) << c.corner;
  }
}

// First, an animation file with no nodes or frames is added to a model: no frame is added, yet a
// second animation spanning frame 0 to 0 appears. Then a model's frames list only some bones.
// Frame 0 names bone 0, so bones 1 and 2 read zero. Frame 1 names only bone 2, so bone 0's
// position is zero and bone 2's is 4, 5, 6.
TEST(SmdReader, FramesArePaddedWithZerosUpToTheBoneCount) {
  const std::string text =
      "version 1\nnodes\n0 \"a\" -1\n1 \"b\" 0\n2 \"c\" 1\nend\nskeleton\n"
      "time 0\n0 1 2 3 0.1 0.2 0.3\ntime 1\n2 4 5 6 0 0 0\nend\n";
  TGLActor actor;
  LoadSmd(actor, SmdModel(SmdTriangle("A")));
  AddSmd(actor, "version 1\nnodes\nend\nskeleton\nend\n");  // nothing to add but an animation
  EXPECT_EQ(1, actor.Skeleton().Frames.Count());
  ASSERT_EQ(2, actor.Animations.Count());
  EXPECT_EQ(0, actor.Animations[1].StartFrame());
  EXPECT_EQ(0, actor.Animations[1].EndFrame());
  TGLActor padded;
  LoadSmd(padded, text + "triangles\n" + SmdTriangle("A") + "end\n");
  const TSkeletonFrame& first = padded.Skeleton().Frames[0];
  EXPECT_EQ(3, first.Position.Count());
  EXPECT_EQ((TAffineVector{}), first.Position[2]);
  EXPECT_EQ((TAffineVector{}), first.Rotation[1]);
  const TSkeletonFrame& second = padded.Skeleton().Frames[1];
  EXPECT_EQ((TAffineVector{}), second.Position[0]);
  EXPECT_EQ((TAffineVector{4, 5, 6}), second.Position[2]);
}

// The capitalised header still counts as a model, so no animation error is raised. Its triangles
// are not read: the one mesh object is empty and no current frame is set.
TEST(SmdReader, CapitalTrianglesMakeAModelWithAnEmptyMeshObject) {
  TGLActor actor;
  LoadSmd(actor, kSmdHeader + "TRIANGLES\n" + SmdTriangle("A") + "end\n");
  ASSERT_EQ(1, actor.MeshObjects().Count());
  const auto& object = dynamic_cast<const TSkeletonMeshObject&>(actor.MeshObjects()[0]);
  EXPECT_EQ(0, object.Positions.Count());
  EXPECT_EQ(0, object.FaceGroups.Count());
  EXPECT_EQ(0, object.BindPoseMeshCount());
  EXPECT_FALSE(actor.Skeleton().HasCurrentFrame());
}

// The animation name is everything before the first dot of the whole source name, directory
// included, so "D:\\art.old\\stripe.smd" gives "D:\\art". A second load replaces the animation
// instead of adding one.
TEST(SmdReader, AnimationsAreNamedUpToTheFirstDotOfTheSourceName) {
  TGLActor actor;
  LoadSmd(actor, SmdModel(SmdTriangle("A")), "D:\\art.old\\stripe.smd");
  ASSERT_EQ(1, actor.Animations.Count());
  const TActorAnimation& animation = actor.Animations[0];
  EXPECT_EQ("D:\\art", animation.Name);
  EXPECT_EQ(aarSkeleton, animation.Reference());
  EXPECT_EQ(0, animation.StartFrame());
  EXPECT_EQ(0, animation.EndFrame());
  EXPECT_EQ("D:\\art.old\\stripe.smd time 0", actor.Skeleton().Frames[0].Name);
  LoadSmd(actor, SmdModel(SmdTriangle("A")), "/flag/stripe.smd");
  ASSERT_EQ(1, actor.Animations.Count());
  EXPECT_EQ("/flag/stripe", actor.Animations[0].Name);
}

// The model supplies frame 0, and the four time blocks become frames 1 to 4. The new animation
// takes the source name up to its dot. After the add, the actor's mode is none and its reference
// is morph.
TEST(SmdReader, AnAnimationFileAddsFramesAndAnAnimationToALoadedModel) {
  TGLActor actor;
  LoadSmd(actor, SmdModel(SmdTriangle("A")));
  std::string walk = "version 1\nnodes\n0 \"root\" -1\n1 \"child\" 0\nend\nskeleton\n";
  for (int t = 0; t < 4; ++t) walk += "time " + std::to_string(t) + "\n0 0 0 " + std::to_string(t) + " 0 0 0\n";
  AddSmd(actor, walk + "end\n", "walk.smd");
  EXPECT_EQ(2, actor.Skeleton().BoneCount());
  EXPECT_EQ(5, actor.Skeleton().Frames.Count());
  ASSERT_EQ(2, actor.Animations.Count());
  EXPECT_EQ("walk", actor.Animations[1].Name);
  EXPECT_EQ(1, actor.Animations[1].StartFrame());
  EXPECT_EQ(4, actor.Animations[1].EndFrame());
  EXPECT_EQ(aamNone, actor.AnimationMode());
  EXPECT_EQ(aarMorph, actor.Reference());
}

}  // namespace

namespace {

// The first load, before SetMaterialLibrary, leaves the library at one entry. After it, "kept" is
// reused, and the picture path gets a material with its picture loaded and the checked mode and
// filters. "NULL.BMP" gets a material whose texture has no picture yet is not disabled.
TEST(SmdTextureMaterials, AreMadeOnlyInTheMeshesOwnLibrary) {
  const std::string picture = ::testing::TempDir() + "/smd_red.png";
  WritePngFile(picture, Image{2, 2, 3, std::vector<std::uint8_t>(12, 200)});
  TGLMaterialLibrary library;
  library.Add("kept");
  TGLFreeForm mesh;
  LoadSmd(mesh, SmdModel(SmdTriangle("kept") + SmdTriangle(picture) + SmdTriangle("NULL.BMP")));
  EXPECT_EQ(1, library.Count());  // no own library yet
  mesh.SetMaterialLibrary(&library);
  LoadSmd(mesh, SmdModel(SmdTriangle("kept") + SmdTriangle(picture) + SmdTriangle("NULL.BMP")));
  ASSERT_EQ(3, library.Count());
  const TGLTexture& texture = library[1].Material.Texture;
  EXPECT_EQ(picture, library[1].Name());
  EXPECT_TRUE(texture.Enabled());
  EXPECT_EQ(2, texture.Picture()->width);
  EXPECT_EQ(tmModulate, texture.TextureMode);
  EXPECT_EQ(miLinearMipmapLinear, texture.MinFilter);
  EXPECT_EQ(maLinear, texture.MagFilter);
  EXPECT_EQ(nullptr, library[2].Material.Texture.Picture());
  EXPECT_FALSE(library[2].Material.Texture.Disabled);
}

// A picture file that does not exist raises ETextureError. With SkipMissingTextures set, the load
// finishes with all three corners read, and the material is still made, without a picture.
TEST(SmdTextureMaterials, AMissingPictureFailsTheLoadUnlessSkipped) {
  TGLMaterialLibrary library;
  TGLFreeForm mesh;
  mesh.SetMaterialLibrary(&library);
  const std::string text = SmdModel(SmdTriangle("/no/such/skin.bmp"));
  EXPECT_THROW(LoadSmd(mesh, text), ETextureError);
  mesh.SkipMissingTextures = true;
  LoadSmd(mesh, text);
  EXPECT_EQ(3, mesh.MeshObjects()[0].Positions.Count());
  EXPECT_EQ(nullptr, library.LibMaterialByName("/no/such/skin.bmp")->Material.Texture.Picture());
}

}  // namespace
