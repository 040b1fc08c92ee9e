#pragma once
// The key file behind TRegistry: loads fresh for every operation, so a change made by another
// process in between is seen and kept.
#include <memory>
#include <optional>
#include <string>

struct _GKeyFile;  // NOLINT(bugprone-reserved-identifier): GLib's own name for its key file

namespace registry_store {

struct KeyFileDeleter {
  void operator()(_GKeyFile* file) const;
};
using KeyFilePtr = std::unique_ptr<_GKeyFile, KeyFileDeleter>;

enum class LoadState { Loaded, Absent, Corrupt, Unreadable };

struct LoadedStore {
  KeyFilePtr file;  // never null: empty unless Loaded
  LoadState state = LoadState::Absent;
};

// Reads the file with its comments. Corrupt and Unreadable say so on stderr, once per path and
// process.
LoadedStore Load(const std::string& path);
// Writes atomically (mode 0600, creating the folder 0700). A Corrupt file is first renamed to
// "<path>.corrupt-<seconds since epoch>"; an Unreadable one is never overwritten. False on any
// failure.
bool Save(const LoadedStore& store, const std::string& path);

bool HasGroup(const LoadedStore& store, const std::string& group);
// Adds an empty group (no keys) when it is missing.
void AddGroup(LoadedStore& store, const std::string& group);
// The stored text of a key, unescaped; none when absent or not valid UTF-8.
std::optional<std::string> GetString(const LoadedStore& store, const std::string& group, const std::string& key);
bool HasKey(const LoadedStore& store, const std::string& group, const std::string& key);
void SetString(LoadedStore& store, const std::string& group, const std::string& key, const std::string& value);

}  // namespace registry_store
