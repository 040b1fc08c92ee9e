#pragma once
// The current user's registry. On Windows it is the real one (win32/): key paths open under
// HKEY_CURRENT_USER, strings are REG_SZ and integers REG_DWORD, and a value of any other type is
// of a type this program neither reads nor writes. Strings cross this interface as UTF-8 on both
// systems.
//
// Elsewhere (keyfile/) it is kept in a GLib key file: one group per key path
// ("[Software\Drennick]"), one key per value.
//
// Values keep the registry's types the way .reg files write them: a string is stored as itself
// (Text=Hello), or in double quotes when it would otherwise look typed or quoted; a 32-bit
// integer as "dword:" and eight hex digits. "dword:" is the one type word: anything else a person
// writes (Text=go:team, Text=C:\path) is a string.
//
// The file is $XDG_CONFIG_HOME/velmora/registry.ini (XDG_CONFIG_HOME unset or relative:
// $HOME/.config; HOME unset too: the home folder the user database gives; none there either: no
// file at all, said once on stderr, and nothing is read or saved). Every change is written at once and atomically (temp file + rename), keeping
// the groups, keys and comments it does not touch; a link to the user's own file is written
// through, and a read-only file is not written at all. A file that does not parse reads as
// empty, with one line on stderr, and stays as it is until a value is written: then it is moved
// aside (never deleted) before the new file takes its place.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

// The registry wrapper's error: what() is the user-facing text ("Invalid data type for 'Text'").
class ERegistryException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A value as a store holds it: text (UTF-8) or a 32-bit integer.
using TRegistryValue = std::variant<std::string, std::int32_t>;

// Where the store lives for the present environment: on Linux the key file ("": there is no home
// folder to keep it in), on Windows the key under HKEY_CURRENT_USER that key paths are opened in
// ("": HKEY_CURRENT_USER itself).
std::string RegistryStorePath();

// One open key at a time, like the forms library's registry object. Not shared between threads.
class TRegistry {
 public:
  // storePath: the key file; the default is RegistryStorePath() at construction time.
  explicit TRegistry(std::string storePath = RegistryStorePath());

  // Opens key (a path of names separated by backslashes). canCreate: a missing key is created and
  // saved at once (in a file that does not parse, by the next write instead). False when the key
  // is missing and not created, or could not be saved.
  bool OpenKey(const std::string& key, bool canCreate);
  // The key stays open until closed or another is opened.
  void CloseKey() {
    currentKey_.reset();
    openFailure_.clear();
  }
  bool HasCurrentKey() const { return currentKey_.has_value(); }

  // False without an open key.
  bool ValueExists(const std::string& name) const;
  // Throw ERegistryException "Invalid data type for '<name>'" when the value is missing or of
  // another type (or there is no open key).
  std::string ReadString(const std::string& name) const;
  std::int32_t ReadInteger(const std::string& name) const;
  // Throw ERegistryException "Failed to set data for '<name>': <reason>" when there is no open key
  // (the reason: why the last OpenKey failed) or the store cannot be written (what the store
  // reported: the file or key and the system's words).
  void WriteString(const std::string& name, const std::string& value);
  void WriteInteger(const std::string& name, std::int32_t value);

 private:
  // What a backend provides besides opening keys: the value, or none when it is missing or of a
  // type this program neither reads nor writes (or there is no open key); and storing one, which
  // throws "Failed to set data for '<name>': <reason>" when it cannot.
  std::optional<TRegistryValue> StoredValue(const std::string& name) const;
  void StoreValue(const std::string& name, const TRegistryValue& value);
  // The reason a write without an open key fails.
  std::string WhyNoKey() const;

  std::string storePath_;
  std::optional<std::string> currentKey_;
  std::string openFailure_;  // why the last OpenKey failed; empty when it succeeded
};
