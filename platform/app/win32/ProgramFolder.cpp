#include "platform/app/ProgramFolder.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace {

std::wstring ModuleFileName() {
  std::vector<wchar_t> name(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    if (length < name.size()) return std::wstring(name.data(), length);
    name.resize(name.size() * 2);  // cut short: the path is longer than the buffer
  }
}

// The ANSI code page's form of path; none when a character has no place there.
std::string AnsiPath(const std::wstring& path) {
  const int length = static_cast<int>(path.size());
  BOOL lost = FALSE;
  const int size = WideCharToMultiByte(CP_ACP, 0, path.data(), length, nullptr, 0, nullptr, &lost);
  std::string ansi(size, '\0');
  WideCharToMultiByte(CP_ACP, 0, path.data(), length, ansi.data(), size, nullptr, &lost);
  return lost ? std::string() : ansi;
}

// A folder whose name the ANSI code page cannot spell may still have a short name it can.
std::string AnsiFolder(const std::wstring& folder) {
  std::string ansi = AnsiPath(folder);
  if (!ansi.empty()) return ansi;
  std::wstring shortName(folder.size() + 1, L'\0');
  const DWORD length = GetShortPathNameW(folder.c_str(), shortName.data(), static_cast<DWORD>(shortName.size()));
  return length == 0 || length >= shortName.size() ? std::string() : AnsiPath(shortName.substr(0, length));
}

}  // namespace

std::string ProgramFolder() {
  const std::wstring file = ModuleFileName();
  const auto separator = file.find_last_of(L"\\/");
  if (separator == std::wstring::npos) return ".";
  // A drive's root keeps its backslash: "C:" alone names the drive's current folder.
  const bool driveRoot = separator == 2 && file[1] == L':';
  const std::string folder = AnsiFolder(file.substr(0, driveRoot ? 3 : separator));
  return folder.empty() ? "." : folder;
}

const char kPathSeparator = '\\';

// A drive's root ("C:\") already ends in the separator.
std::string PathInFolder(const std::string& folder, const std::string& name) {
  std::string path = folder;
  std::replace(path.begin(), path.end(), '/', kPathSeparator);
  if (!path.empty() && path.back() != kPathSeparator) path += kPathSeparator;
  return path + name;
}
