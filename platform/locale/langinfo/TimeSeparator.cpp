// glibc keeps no separator of its own: it is read from the locale's strftime time format (T_FMT),
// as the text between the hour and the minute conversions.
#include "platform/locale/TimeSeparator.h"

#include <langinfo.h>
#include <locale.h>

#include <cstring>

namespace {

// The formats that stand for several fields, as glibc expands them.
std::string_view Expansion(char conversion) {
  switch (conversion) {
    case 'T': return "%H:%M:%S";
    case 'R': return "%H:%M";
    case 'r': return "%I:%M:%S %p";
    default: return {};
  }
}

// Flags, field width and the E and O modifiers that may stand between '%' and its letter.
std::size_t ConversionLetterAt(std::string_view format, std::size_t percent) {
  std::size_t i = percent + 1;
  while (i < format.size() && std::strchr("_-0^#123456789EO", format[i]) != nullptr) ++i;
  return i;
}

bool IsHour(char conversion) { return std::strchr("HIkl", conversion) != nullptr; }

std::string SeparatorInFormat(std::string_view format) {
  for (std::size_t percent = format.find('%'); percent != std::string_view::npos;
       percent = format.find('%', percent + 1)) {
    const std::size_t letter = ConversionLetterAt(format, percent);
    if (letter >= format.size()) break;
    const std::string_view expansion = Expansion(format[letter]);
    if (!expansion.empty()) return SeparatorInFormat(expansion);
    if (!IsHour(format[letter])) continue;
    const std::size_t next = format.find('%', letter + 1);
    if (next == std::string_view::npos) break;
    return ClockSeparatorOrDefault(format.substr(letter + 1, next - letter - 1));
  }
  return kDefaultTimeSeparator;
}

std::optional<std::string> SeparatorOfLocale(const char* localeName) {
  const locale_t locale = newlocale(LC_TIME_MASK, localeName, nullptr);
  if (locale == nullptr) return std::nullopt;
  std::string separator = SeparatorInFormat(nl_langinfo_l(T_FMT, locale));
  freelocale(locale);
  return separator;
}

}  // namespace

std::string UserTimeSeparator() { return SeparatorOfLocale("").value_or(kDefaultTimeSeparator); }

std::optional<std::string> LocaleTimeSeparator(const std::string& localeName) {
  return SeparatorOfLocale(localeName.c_str());
}
