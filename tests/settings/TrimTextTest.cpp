// The trimming the stored text gets on its way in and out, on both systems.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "settings/UserText.h"

namespace {

TEST(TrimText, RemovesBlanksAndControlCharactersAtBothEnds) {
  const std::pair<std::string, std::string> cases[] = {
      {"Hello", "Hello"},         {"  Hello  ", "Hello"},   {"\t\r\nHi\x01\x1f", "Hi"},
      {" a  b ", "a  b"},         {"", ""},                 {"   ", ""},
      {std::string("\0x\0", 3), "x"}, {"\x7f" "x", "\x7f" "x"}, {" Gr\xc3\xbc\xc3\x9f ", "Gr\xc3\xbc\xc3\x9f"},
  };
  for (const auto& [text, trimmed] : cases) EXPECT_EQ(TrimText(text), trimmed) << text;
}

}  // namespace
