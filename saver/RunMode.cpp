/*
 * Reads the screen-saver command line: the mode letter, the run mode it selects, and window
 * handles given as arguments.
 */
#include "saver/RunMode.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "platform/app/ForeignWindow.h"

char ModeLetter(const std::vector<std::string>& params) {
  if (params.empty() || params.front().size() < 2) return '\0';
  return static_cast<char>(std::toupper(static_cast<unsigned char>(params.front()[1])));
}

TRunMode ChooseRunMode(const std::vector<std::string>& params) {
  const char letter = ModeLetter(params);
  if (params.empty() || letter == 'C') return TRunMode::Properties;
  // A lone argument stops here, so "/p" with no handle after it runs full screen; "/c" alone still
  // gives Properties, which is tested first.
  if (params.size() == 1) return TRunMode::FullScreen;
  if (letter == 'A') return TRunMode::PasswordChange;
  if (letter == 'P') return TRunMode::Preview;
  return TRunMode::FullScreen;
}

unsigned long ParseWindowHandle(const std::string& text) {
  // Because of size > 2, "0x" alone is read as decimal and fails the digit test.
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const std::string digits = hex ? text.substr(2) : text;
  if (digits.empty()) return 0;
  for (const char c : digits) {
    if (hex ? !std::isxdigit(static_cast<unsigned char>(c)) : !std::isdigit(static_cast<unsigned char>(c))) return 0;
  }
  errno = 0;
  const unsigned long value = std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10);
  // Both failure and the text "0" give 0, which callers treat as no handle.
  return errno == ERANGE ? 0 : value;
}

std::string WindowHandleError(const std::string& word, const std::string& text) {
  return word + " wants " + kForeignWindowIdName + " (decimal or 0x hex), got \"" + text + "\"";
}
