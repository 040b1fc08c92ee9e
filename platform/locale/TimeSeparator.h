#pragma once
// The time separator of a locale: what stands between hours, minutes and seconds in its time of
// day ("." in Finnish, ":" in most). The clock writes hh, mm and ss with it.
#include <optional>
#include <string>
#include <string_view>

inline constexpr const char* kDefaultTimeSeparator = ":";

// The user's own locale (on Linux from LC_ALL, LC_TIME or LANG); ":" when it cannot be read.
std::string UserTimeSeparator();
// A named locale ("fi_FI.UTF-8"); none when that locale is not installed.
std::optional<std::string> LocaleTimeSeparator(const std::string& localeName);

// What a locale's time format puts between the hour and the minute, when it is a separator the
// clock can draw: one to three ASCII punctuation characters. Anything else (nothing at all, a
// space, words such as Korean's hour unit) gives ":".
std::string ClockSeparatorOrDefault(std::string_view betweenHourAndMinute);
