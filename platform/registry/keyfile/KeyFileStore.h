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
  std::string text;  // the file's bytes as read (empty unless Loaded), with the changes made since
  std::string problem;  // why the file cannot be read (Unreadable only)
};

// Why a change could not be stored, in words for the user: the file or folder and what the system
// said ("/home/ann/.config/velmora/registry.ini: is read-only; it was left alone"); none when it
// was stored.
using Failure = std::optional<std::string>;

// Reads the file with its comments; a leading UTF-8 byte-order mark is skipped. A link is followed
// to a file of ours only. Corrupt and Unreadable say so on stderr (quoting at most a short,
// escaped excerpt of the file), once per path and process; neither changes the file.
LoadedStore Load(const std::string& path);
// Writes the text atomically as a ReplacementFile (a new file 0600, the folder made 0700), through
// a link to its target: every byte the changes did not touch stays as it was. A Corrupt file is renamed to "<path>.corrupt-<seconds since epoch>" first, and
// the message says so; an Unreadable one is never overwritten.
Failure Save(const LoadedStore& store, const std::string& path);

bool HasGroup(const LoadedStore& store, const std::string& group);
// Adds an empty group (no keys) when it is missing.
void AddGroup(LoadedStore& store, const std::string& group);
// The stored text of a key, unescaped; none when absent. Bytes that are not UTF-8, and a backslash
// that starts no escape, come back as they are.
std::optional<std::string> GetString(const LoadedStore& store, const std::string& group, const std::string& key);
bool HasKey(const LoadedStore& store, const std::string& group, const std::string& key);
// A failure, with the store unchanged, for a value the file cannot hold as it is (a NUL byte;
// more than a settings file may hold): a value is never stored shortened.
Failure SetString(LoadedStore& store, const std::string& group, const std::string& key, const std::string& value);

}  // namespace registry_store
