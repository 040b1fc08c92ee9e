/*
 * Backs the settings with a GLib key file held in memory. Load reads the whole file into a fresh
 * GKeyFile and sorts the outcome into Loaded, Absent, Corrupt or Unreadable; the accessors work
 * only on that copy, and Save writes the whole copy back. Save never writes an Unreadable store
 * and moves a Corrupt file aside first. WarnOnce limits complaints about a damaged file to one per
 * path for the life of the process.
 */
#include "platform/registry/linux/KeyFileStore.h"

#include <glib.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <mutex>
#include <set>

namespace registry_store {

namespace {

// The one line a damaged store earns per process, so a saver running for hours does not repeat it.
void WarnOnce(const std::string& path, const char* what) {
  // The mutex guards the set of warned paths against concurrent loads; the set grows by one entry
  // for each distinct path warned about.
  static std::mutex mutex;
  static std::set<std::string> warned;
  std::lock_guard lock(mutex);
  if (!warned.insert(path).second) return;
  std::fprintf(stderr, "velmora: settings file %s %s; using the defaults\n", path.c_str(), what);
}

std::string Folder(const std::string& path) {
  const auto slash = path.rfind('/');
  // A bare name such as "registry.ini" has its folder in the current directory.
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool MakeFolder(const std::string& folder) {
  // Parents are made too, at 0700; a folder that already exists also counts as success.
  return g_mkdir_with_parents(folder.c_str(), 0700) == 0;
}

// Moves a file that does not parse out of the way so the user can still recover it.
bool MoveAside(const std::string& path) {
  const std::string aside = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  if (std::rename(path.c_str(), aside.c_str()) != 0) return false;
  std::fprintf(stderr, "velmora: moved the unreadable settings file to %s\n", aside.c_str());
  return true;
}

}  // namespace

void KeyFileDeleter::operator()(_GKeyFile* file) const { g_key_file_free(file); }

LoadedStore Load(const std::string& path) {
  LoadedStore store{KeyFilePtr(g_key_file_new()), LoadState::Absent};
  struct stat info {};
  // A failed stat falls through so GLib's error decides; only a path that exists but is no regular
  // file, such as a folder, is Unreadable here.
  if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    store.state = LoadState::Unreadable;
    WarnOnce(path, "is not a regular file");
    return store;
  }
  GError* error = nullptr;
  // Comments and translations are kept in memory so that Save writes them back.
  const auto flags = static_cast<GKeyFileFlags>(G_KEY_FILE_KEEP_COMMENTS | G_KEY_FILE_KEEP_TRANSLATIONS);
  if (g_key_file_load_from_file(store.file.get(), path.c_str(), flags, &error)) {
    store.state = LoadState::Loaded;
    return store;
  }
  // A missing file is simply Absent, with no warning.
  const bool missing = error->domain == G_FILE_ERROR && error->code == G_FILE_ERROR_NOENT;
  const bool parse = error->domain == G_KEY_FILE_ERROR &&
                     (error->code == G_KEY_FILE_ERROR_PARSE || error->code == G_KEY_FILE_ERROR_UNKNOWN_ENCODING);
  const std::string message = error->message;
  g_error_free(error);
  // Every failed load leaves an empty store, so callers read defaults.
  store.file.reset(g_key_file_new());
  if (missing) return store;
  store.state = parse ? LoadState::Corrupt : LoadState::Unreadable;
  WarnOnce(path, (parse ? "does not parse (" + message + ")" : "cannot be read (" + message + ")").c_str());
  return store;
}

bool Save(const LoadedStore& store, const std::string& path) {
  if (store.state == LoadState::Unreadable) return false;
  if (!MakeFolder(Folder(path))) return false;
  // The folder is made first; when the rename fails nothing is written, and the damaged file stays
  // where it was.
  if (store.state == LoadState::Corrupt && !MoveAside(path)) return false;
  gsize length = 0;
  gchar* data = g_key_file_to_data(store.file.get(), &length, nullptr);
  GError* error = nullptr;
  // G_FILE_SET_CONTENTS_CONSISTENT writes a new file and renames it over the old one, so a reader
  // sees either the old contents or the new ones, never a partial write.
  const bool saved = g_file_set_contents_full(path.c_str(), data, static_cast<gssize>(length),
                                              G_FILE_SET_CONTENTS_CONSISTENT, 0600, &error);
  g_free(data);
  if (error != nullptr) {
    std::fprintf(stderr, "velmora: cannot write the settings file: %s\n", error->message);
    g_error_free(error);
  }
  // The error text has already gone to stderr; the caller learns only whether the write succeeded.
  return saved;
}

bool HasGroup(const LoadedStore& store, const std::string& group) {
  return g_key_file_has_group(store.file.get(), group.c_str());
}

void AddGroup(LoadedStore& store, const std::string& group) {
  if (HasGroup(store, group)) return;
  // GKeyFile has no call that adds a bare group; a key set and removed again leaves one behind.
  static constexpr const char* kPlaceholder = "velmora-new-group";
  // Setting and then removing a placeholder key is how a bare group is made.
  g_key_file_set_string(store.file.get(), group.c_str(), kPlaceholder, "");
  g_key_file_remove_key(store.file.get(), group.c_str(), kPlaceholder, nullptr);
}

std::optional<std::string> GetString(const LoadedStore& store, const std::string& group, const std::string& key) {
  // Null when the group or key is missing; the error itself is not asked for.
  gchar* value = g_key_file_get_string(store.file.get(), group.c_str(), key.c_str(), nullptr);
  if (value == nullptr) return std::nullopt;
  std::string result(value);
  g_free(value);
  return result;
}

bool HasKey(const LoadedStore& store, const std::string& group, const std::string& key) {
  return g_key_file_has_key(store.file.get(), group.c_str(), key.c_str(), nullptr);
}

void SetString(LoadedStore& store, const std::string& group, const std::string& key, const std::string& value) {
  g_key_file_set_string(store.file.get(), group.c_str(), key.c_str(), value.c_str());
}

}  // namespace registry_store
