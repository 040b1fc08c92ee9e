/*
 * Keeps a locale's hour-minute separator when it is one to three printable ASCII punctuation
 * characters, and returns the default otherwise.
 */
#include "platform/locale/TimeSeparator.h"

#include <algorithm>
#include <cctype>

namespace {

bool IsAsciiPunctuation(char c) {
  const auto byte = static_cast<unsigned char>(c);
  // Space, DEL and every byte of multibyte UTF-8 text fall outside this range.
  return byte > 32 && byte < 127 && !std::isalnum(byte);
}

}  // namespace

std::string ClockSeparatorOrDefault(std::string_view betweenHourAndMinute) {
  const bool drawable = !betweenHourAndMinute.empty() && betweenHourAndMinute.size() <= 3 &&
                        std::all_of(betweenHourAndMinute.begin(), betweenHourAndMinute.end(), IsAsciiPunctuation);
  return drawable ? std::string(betweenHourAndMinute) : kDefaultTimeSeparator;
}
