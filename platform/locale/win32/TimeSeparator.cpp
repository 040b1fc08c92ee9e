// Windows keeps the separator as a locale setting of its own (LOCALE_STIME).
#include "platform/locale/TimeSeparator.h"

#include <windows.h>

#include <string>

namespace {

// "fi_FI.UTF-8" names the locale Windows calls "fi-FI".
std::wstring WindowsLocaleName(const std::string& localeName) {
  std::wstring name;
  // Drops everything from the first '.' or '@' and turns '_' into '-', widening byte by byte:
  // "de_DE@euro" gives "de-DE".
  for (const char c : localeName.substr(0, localeName.find_first_of(".@"))) name += c == '_' ? L'-' : wchar_t(c);
  return name;
}

std::optional<std::string> SeparatorOfLocale(const wchar_t* localeName) {
  wchar_t separator[8] = {};
  // Zero means the call failed, for instance on a name Windows does not know; the buffer holds
  // eight wide characters with the terminator.
  if (GetLocaleInfoEx(localeName, LOCALE_STIME, separator, 8) == 0) return std::nullopt;
  std::string narrow;
  for (const wchar_t* c = separator; *c != 0; ++c) {
    // A non-ASCII separator cannot be narrowed by a cast, so it gives the default without going
    // through the check.
    if (*c >= 128) return kDefaultTimeSeparator;
    narrow += static_cast<char>(*c);
  }
  return ClockSeparatorOrDefault(narrow);
}

}  // namespace

std::string UserTimeSeparator() {
  return SeparatorOfLocale(LOCALE_NAME_USER_DEFAULT).value_or(kDefaultTimeSeparator);
}

std::optional<std::string> LocaleTimeSeparator(const std::string& localeName) {
  return SeparatorOfLocale(WindowsLocaleName(localeName).c_str());
}
