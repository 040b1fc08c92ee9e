/*
 * Checks that an istream over a MemoryStreamBuf shows a caller exactly what an std::istringstream
 * over the same text shows. Each case's steps run once on each stream. Their transcripts, built
 * from Read, Tell and State, are compared whole. The second test Resets the buffer onto another
 * string and then changes that string. The next read must see the change, which holds only if the
 * buffer reads that string's bytes in place.
 */
#include <gtest/gtest.h>

#include <functional>
#include <istream>
#include <sstream>
#include <string>

#include "platform/files/MemoryStreamBuf.h"

namespace {

// What a caller can see of a stream after a step.
std::string State(std::istream& stream) {
  // gcount comes first so the transcript shows how many characters the last unformatted read took,
  // followed by each flag that is set.
  std::string state = "gcount " + std::to_string(stream.gcount());
  if (stream.eof()) state += " eof";
  if (stream.fail()) state += " fail";
  if (stream.bad()) state += " bad";
  return state + "; ";
}

// tellg returns -1 while fail is set, so a failed stream tells "at -1 " and both streams must
// agree on that too.
std::string Tell(std::istream& stream) { return "at " + std::to_string(std::streamoff(stream.tellg())) + " "; }

std::string Read(std::istream& stream, std::streamsize count) {
  // The string starts as count zero bytes and is cut to gcount, so a short read shows only what it
  // took: Read(s, 10) after four of "0123456789" gives '456789', gcount 6, eof and fail.
  std::string bytes(static_cast<std::size_t>(count), '\0');
  stream.read(bytes.data(), count);
  bytes.resize(static_cast<std::size_t>(stream.gcount()));
  return "read '" + bytes + "' " + State(stream);
}

struct Case {
  const char* name;
  const char* text;
  // Runs steps on the stream and returns what it saw.
  std::function<std::string(std::istream&)> steps;
};

// Each case runs on an std::istringstream and on an istream over a MemoryStreamBuf: the
// transcripts must agree.
const Case kCases[] = {
    {"reading past the end", "0123456789",
     [](std::istream& s) { return Read(s, 4) + Read(s, 10) + Read(s, 1); }},
    {"the end gives the size and seeking back reads again", "0123456789",
     [](std::istream& s) {
       // Telling after a seek to the end gives the text's size, 10 here; the later read of exactly
       // 10 does not try past the end and so sets no eof.
       s.seekg(0, std::ios::end);
       const std::string end = Tell(s) + State(s);
       s.seekg(0);
       return end + Read(s, 10) + Tell(s);
     }},
    {"a read to the end, cleared, then told", "0123456789",
     [](std::istream& s) {
       const std::string read = Read(s, 20);
       // The read of 20 from 10 bytes sets eof and fail, and tellg would give -1; clearing first
       // lets Tell report the position at 10.
       s.clear();
       return read + Tell(s) + State(s);
     }},
    {"relative seeks", "0123456789",
     [](std::istream& s) {
       s.seekg(3);
       const std::string three = Tell(s);
       // From 3, back 2 is 1, so "12" is read; 3 before the end is 7, so Read(s, 5) gets only
       // "789" with eof and fail.
       s.seekg(-2, std::ios::cur);
       const std::string one = Tell(s) + Read(s, 2);
       s.seekg(-3, std::ios::end);
       return three + one + Tell(s) + Read(s, 5);
     }},
    {"seeking outside fails", "0123456789",
     [](std::istream& s) {
       s.seekg(4);
       // An offset of 11 is past the 10-byte text and must fail alike on both; after clearing,
       // Tell shows where the failed seek left the position.
       s.seekg(11);
       std::string out = State(s);
       s.clear();
       out += Tell(s);
       // A negative offset from the beginning, then one past the end, each checked for the flags
       // it leaves.
       s.seekg(-1, std::ios::beg);
       out += State(s);
       s.clear();
       s.seekg(1, std::ios::end);
       return out + State(s) + Tell(s);
     }},
    {"lines and numbers", "12 x\n-7\n\nlast",
     [](std::istream& s) {
       int n = 0;
       std::string word, line, out;
       // 12 and x are read, then -7, which leaves its newline unread, so getline yields [] for it,
       // [] for the blank line and [last] before failing.
       s >> n >> word;
       out += std::to_string(n) + word + State(s);
       s >> n;
       out += std::to_string(n) + State(s);
       while (std::getline(s, line)) out += "[" + line + "]";
       return out + State(s);
     }},
    {"putting back", "ab",
     [](std::istream& s) {
       std::string out(1, static_cast<char>(s.get()));
       s.unget();
       out += static_cast<char>(s.get());
       out += static_cast<char>(s.peek()) + State(s);
       // On a stream opened for input only, std::stringbuf refuses to put back a character other
       // than the one just read ('b' here), so putback sets badbit and Tell gives -1.
       s.putback('z');
       return out + State(s) + Tell(s);
     }},
    {"an empty text", "",
     [](std::istream& s) {
       const std::string start = Tell(s);
       s.seekg(0, std::ios::end);
       const std::string end = Tell(s);
       // On the empty text both tells give 0, the read takes nothing and sets eof and fail, and
       // get then returns the end-of-file value.
       return start + end + Read(s, 1) + std::to_string(s.get());
     }},
};

TEST(MemoryStreamBuf, BehavesAsAStringStreamOverTheSameBytes) {
  for (const Case& c : kCases) {
    // Each case gets fresh streams; the expected one runs first, and the case name labels any
    // mismatch.
    std::istringstream expected(c.text);
    MemoryStreamBuf buffer(c.text);
    std::istream actual(&buffer);
    EXPECT_EQ(c.steps(expected), c.steps(actual)) << c.name;
  }
}

TEST(MemoryStreamBuf, ResetStartsOverOnOtherBytesReadInPlace) {
  std::string first = "first", second = "second";
  MemoryStreamBuf buffer(first);
  std::istream stream(&buffer);
  stream.seekg(0, std::ios::end);
  // Reset follows the seek to the end of first, so the read that follows starts at the beginning
  // of second.
  buffer.Reset(second);
  // The change is made after Reset, so reading "Second" shows the buffer did not keep its own copy
  // of the bytes.
  second[0] = 'S';
  stream.clear();
  std::string word;
  stream >> word;
  EXPECT_EQ("Second", word);
}

}  // namespace
