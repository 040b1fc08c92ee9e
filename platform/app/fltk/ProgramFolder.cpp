/*
 * Finds the running program's folder through the /proc/self/exe link, falling back to "." when it
 * cannot be read, and joins paths with "/".
 */
#include "platform/app/ProgramFolder.h"

#include <filesystem>
#include <system_error>

std::string ProgramFolder() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return ".";
  return exe.parent_path().string();
}

const char kPathSeparator = '/';

std::string PathInFolder(const std::string& folder, const std::string& name) { return folder + "/" + name; }
