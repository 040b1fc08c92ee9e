/*
 * Replaces a file's contents by writing an exclusively created temporary beside it, then renaming
 * that over the target once closed; any failure returns its reason and removes the temporary.
 */
#include "platform/files/FileReplacement.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A new file of a fresh name beside target, opened for writing; none when even a few tries
// fail, with the reason in why. Exclusive creation never opens a file someone else made.
std::FILE* CreateBeside(const fs::path& target, fs::path& created, std::string& why) {
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 8; ++attempt) {
    created = target;
    // The name is the target plus a random suffix below a billion, e.g. notes.txt.tmp-48213907.
    created += ".tmp-" + std::to_string(random() % 1000000000ull);
    if (std::FILE* file = std::fopen(created.string().c_str(), "wbx")) return file;
    why = std::strerror(errno);
    // Only a name clash is worth another try; other errors would repeat.
    if (errno != EEXIST) break;
  }
  return nullptr;
}

std::string WriteAndClose(std::FILE* file, std::string_view bytes) {
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Saved now, since fclose may overwrite errno.
  const int writeError = errno;
  // A close error is reported only after a full write; otherwise the write's own error wins.
  if (std::fclose(file) != 0 && written) return std::strerror(errno);
  return written ? std::string() : std::strerror(writeError);
}

}  // namespace

std::string ReplaceFileContents(const std::string& path, std::string_view bytes) {
  std::error_code error;
  fs::path target = path;
  const fs::file_status status = fs::status(target, error);
  const bool exists = fs::exists(status);
  if (exists && !fs::is_regular_file(status)) return "It is not a regular file.";
  // Resolving a link puts the temporary beside the real file, so the rename replaces that file and
  // leaves the link.
  if (fs::is_symlink(fs::symlink_status(target, error))) {
    target = fs::canonical(target, error);
    if (error) return error.message();
  }
  fs::path created;
  std::string why;
  std::FILE* file = CreateBeside(target, created, why);
  if (file == nullptr) return why;
  why = WriteAndClose(file, bytes);
  if (why.empty() && exists) fs::permissions(created, status.permissions(), error);
  if (why.empty()) {
    fs::rename(created, target, error);
    if (error) why = error.message();
  }
  if (!why.empty()) fs::remove(created, error);
  return why;
}
